#pragma once

#include <QChar>
#include <QString>

// The few lexical rules both statement translators share.

inline bool IsSqlIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

inline bool IsSqlQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// Length of the quoted literal that starts at sql[i] (which is ' or "), a
// doubled quote standing for one inside it; an unclosed one runs to the end.
inline qsizetype SqlLiteralLength(const QString& sql, qsizetype i)
{
    const QChar quote = sql[i];
    qsizetype j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == quote) {
            if (j + 1 < sql.size() && sql[j + 1] == quote) {
                j += 2;
                continue;
            }
            return j - i + 1;
        }
        ++j;
    }
    return sql.size() - i;
}
