/*
 * Rewrites Access-style SQL for SQLite and converts named parameters to positional ones. Both
 * public functions scan the text once, left to right. Quoted literals are copied whole through
 * SqlLiteralLength, so nothing inside them is touched. TranslateAccessSql keeps a stack with one
 * pending LIMIT per parenthesis level. It pushes on '(' and flushes the pending LIMIT on ')', on a
 * top-level ';' and at the end. ToPositionalParameters replaces each :name with '?' and records
 * the names in order.
 */
#include "data/AccessDialect.h"
#include "data/SqlLexing.h"

#include <QRegularExpression>

#include <vector>

namespace
{

// Accepts yyyy-m-d, optionally followed by h:mm or h:mm:ss, with spaces around it. Any other text
// between two '#' is left as it is.
bool isDateText(const QString& text)
{
    static const QRegularExpression date(
        QStringLiteral("^\\s*\\d{4}-\\d{1,2}-\\d{1,2}(\\s+\\d{1,2}:\\d{2}(:\\d{2})?)?\\s*$"));
    return date.match(text).hasMatch();
}

// A date alone gets midnight added, so "2026-3-10" becomes '2026-3-10 00:00:00'. Month and day
// keep their written width.
QString dateLiteral(QString inner)
{
    inner = inner.trimmed();
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}$"));
    if (dateOnly.match(inner).hasMatch())
        inner += QStringLiteral(" 00:00:00");
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// Matches "TOP <digits>" at position i (case-insensitive, word-bounded).
bool matchTop(const QString& sql, qsizetype i, qsizetype* end, QString* count)
{
    // \G together with AnchorAtOffsetMatchOption pins the match to position i. \b rejects a count
    // that runs into a word, as in "TOP 5x".
    static const QRegularExpression top(QStringLiteral("\\GTOP\\s+(\\d+)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m =
        top.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return false;
    *end = m.capturedEnd();
    *count = m.captured(1);
    return true;
}

// Both sides must be word boundaries, so "XSELECT" and "SELECTED" do not count as SELECT.
bool wordAt(const QString& sql, qsizetype i, QLatin1String word)
{
    if (i > 0 && IsSqlIdentifierChar(sql[i - 1]))
        return false;
    if (sql.size() - i < qsizetype(word.size()) ||
        QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = i + word.size();
    return after >= sql.size() || !IsSqlIdentifierChar(sql[after]);
}

} // namespace

QString TranslateAccessSql(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    // For each open parenthesis level, the LIMIT owed by a SELECT TOP at it.
    std::vector<QString> pendingLimit{QString()};
    // Set right after a SELECT keyword and cleared by the next letter or literal, so only the
    // first word after SELECT is tested for TOP.
    bool afterSelect = false;

    // Trailing spaces are trimmed before the clause is added, so "SELECT x FROM t " ends as
    // "SELECT x FROM t LIMIT 1" with a single space.
    auto closeLevel = [&](QString* text) {
        if (!pendingLimit.back().isEmpty()) {
            while (text->endsWith(QLatin1Char(' ')))
                text->chop(1);
            *text += QStringLiteral(" LIMIT ") + pendingLimit.back();
        }
    };

    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        // Literals go through unchanged, so a '#', a parenthesis or the word SELECT inside quotes
        // has no effect.
        if (IsSqlQuote(c)) {
            const qsizetype n = SqlLiteralLength(sql, i);
            out += sql.mid(i, n);
            i += n;
            afterSelect = false;
            continue;
        }
        if (c == QLatin1Char('#')) {
            const qsizetype close = sql.indexOf(QLatin1Char('#'), i + 1);
            // An unmatched '#' or non-date text falls through and is copied as an ordinary
            // character.
            if (close > i && isDateText(sql.mid(i + 1, close - i - 1))) {
                out += dateLiteral(sql.mid(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
        }
        if (c == QLatin1Char('(')) {
            pendingLimit.emplace_back();
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (pendingLimit.size() > 1) {
                closeLevel(&out);
                pendingLimit.pop_back();
            }
            out += c;
            ++i;
            continue;
        }
        // A top-level ';' ends a statement: its LIMIT goes before the ';' and is cleared, so the
        // next statement does not inherit it.
        if (c == QLatin1Char(';') && pendingLimit.size() == 1) {
            closeLevel(&out);
            pendingLimit.back().clear();
            out += c;
            ++i;
            continue;
        }
        if (afterSelect && c.isLetter()) {
            qsizetype end = 0;
            QString count;
            afterSelect = false;
            if (matchTop(sql, i, &end, &count)) {
                // Trace of "SELECT TOP 3 a FROM t": SELECT and its space are copied, "TOP 3" is
                // consumed here, and the end of input appends " LIMIT 3".
                pendingLimit.back() = count;
                i = end;
                // Skips the spaces after the count, because the space after SELECT is already in
                // out.
                while (i < sql.size() && sql[i].isSpace())
                    ++i;
                continue;
            }
        }
        if (c.isLetter() && wordAt(sql, i, QLatin1String("SELECT"))) {
            // Copies the keyword in its written case.
            out += sql.mid(i, 6);
            i += 6;
            afterSelect = true;
            continue;
        }
        if (IsSqlIdentifierChar(c)) {
            // Copy the whole word so that "SELECT" inside a name is not seen.
            qsizetype j = i;
            while (j < sql.size() && IsSqlIdentifierChar(sql[j]))
                ++j;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    closeLevel(&out);
    return out;
}

// Example: "a=:pA OR b=:pA" becomes "a=? OR b=?" with names [pA, pA]. A ':' counts only when a
// letter or '_' follows, so ":1" is copied as written.
PositionalSql ToPositionalParameters(const QString& sql)
{
    PositionalSql result;
    result.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (IsSqlQuote(c)) {
            const qsizetype n = SqlLiteralLength(sql, i);
            result.sql += sql.mid(i, n);
            i += n;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() &&
            (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < sql.size() && IsSqlIdentifierChar(sql[j]))
                ++j;
            // The stored name leaves out the colon.
            result.parameterNames << sql.mid(i + 1, j - i - 1);
            result.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        result.sql += c;
        ++i;
    }
    return result;
}
