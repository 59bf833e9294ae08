/*
 * Cuts text to at most maxUnits UTF-16 units without splitting a surrogate pair.
 */
#include "core/TextCut.h"

QString CutAtCharacter(const QString& text, qsizetype maxUnits)
{
    if (maxUnits <= 0)
        return QString();
    if (text.size() <= maxUnits)
        return text;
    qsizetype end = maxUnits;
    // Reading at(end) is in range because the text is longer than maxUnits here.
    if (text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}
