/*
 * Filters text character by character. A comma becomes a full stop; letters, digits, '-', '.', '_'
 * and, when asked for, the space are kept; everything else is dropped.
 */
#include "staff/TypedText.h"

namespace
{
QString allowedText(const QString& typed, bool space)
{
    QString result;
    for (QChar c : typed) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_') ||
            (space && c == QLatin1Char(' ')))
            result += c;
    }
    return result;
}
} // namespace

QString FilterPasswordText(const QString& typed)
{
    return allowedText(typed, false);
}

QString FilterUserText(const QString& typed)
{
    return allowedText(typed, true);
}
