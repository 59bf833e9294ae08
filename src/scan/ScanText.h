#pragma once

#include <QString>

#include <optional>

// A scanned text read as a tool number: the whole text as a 32-bit integer
// (leading spaces, an optional sign, decimal digits or hexadecimal digits
// after "$", "x" or "0x"). Anything else, zero included, is a stored code and
// gives nothing.
std::optional<int> ScanToolNumber(const QString& text);

// Strips blanks and control characters from both ends.
QString TrimBlanksAndControls(const QString& text);
