/*
 * Copies text one character at a time. A high surrogate is kept only together with the low one
 * that follows it. Lone surrogates are dropped, and so is every control below 0x20 except tab, LF
 * and CR.
 */
#include "core/StorableText.h"

QString StorableText(QString text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += c;
            result += text[++i];
            continue;
        }
        if (c.isSurrogate())
            continue;
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        result += c;
    }
    return result;
}
