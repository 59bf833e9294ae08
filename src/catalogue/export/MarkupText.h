#pragma once

#include <QString>

// Text escaped for HTML and XML content and attributes. Characters that XML
// cannot carry (most control characters) are dropped; line breaks are kept
// as character references when asked, so parsers do not fold them.
QString EscapeMarkup(const QString& text, bool keepLineBreaks);
