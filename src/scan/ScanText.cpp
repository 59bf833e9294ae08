/*
 * Reads scanned text as a whole tool number (optional sign, decimal or hexadecimal digits), and
 * trims characters up to the space character from both ends.
 */
#include "scan/ScanText.h"

namespace
{

// Digits at or past the base are rejected, so in base 10 the letters a to f give -1.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= '0' && u <= '9')
        value = u - '0';
    else if (u >= 'a' && u <= 'f')
        value = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        value = u - 'A' + 10;
    return value < base ? value : -1;
}

} // namespace

std::optional<int> ScanToolNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // A single $, x or X, or a leading 0x, switches to hexadecimal; "0x" alone leaves nothing to
    // read and gives nothing, while a lone "0" stays decimal and is refused as zero.
    if (i < n &&
        (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return std::nullopt;
    // Checked after every digit, so negatives may reach -2147483648 and positives stop at
    // 2147483647; "x1F" gives 31, "2147483648" gives nothing, and any other character, a trailing
    // space included, refuses the whole text.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return int(negative ? -value : value);
}

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Every code point up to U+0020 is stripped, so spaces, tabs, CR and LF go; a text made only
    // of them becomes empty.
    while (first < last && text[first].unicode() <= ' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= ' ')
        --last;
    return text.mid(first, last - first);
}
