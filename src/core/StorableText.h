#pragma once

#include <QString>

// The text without what a text column cannot keep: NUL and the other control
// characters but tab, line feed and carriage return, and UTF-16 surrogates
// that have no partner. Pasted text may carry any of them.
QString StorableText(QString text);
