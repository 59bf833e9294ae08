#pragma once

#include <QString>

// The first maxUnits UTF-16 units of text (the length the database columns
// count), one less when the cut would split a character outside the basic
// plane (an emoji) in half.
QString CutAtCharacter(const QString& text, qsizetype maxUnits);
