/*
 * Escapes text one character at a time for markup.
 */
#include "catalogue/export/MarkupText.h"

QString EscapeMarkup(const QString& text, bool keepLineBreaks)
{
    QString out;
    // Reserves room for about one escape in every eight characters, to avoid regrowing the string.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        case '\n':
            // With keepLineBreaks set, "a<b\n" gives "a&lt;b&#10;"; without it, the result is
            // "a&lt;b ".
            out += keepLineBreaks ? QStringLiteral("&#10;") : QStringLiteral(" ");
            break;
        case '\r':
            out += keepLineBreaks ? QStringLiteral("&#13;") : QStringLiteral(" ");
            break;
        case '\t':
            out += c;
            break;
        default:
            // Other control characters below 0x20 and the non-characters FFFE and FFFF are
            // dropped; surrogate halves pass through.
            if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                out += c;
            break;
        }
    }
    return out;
}
