#include "data/PgDialect.h"

#include "data/AccessDialect.h"
#include "data/PgSearchIndex.h"
#include "data/Schema.h"
#include "data/SqlLexing.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace
{

qsizetype skipSpaces(const QString& sql, qsizetype i)
{
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    return i;
}

// Numbers parameters by name: the same name gets the same $n.
class ParameterNumbers
{
public:
    explicit ParameterNumbers(QStringList* names) : m_names(names) {}
    QString placeholder(const QString& name)
    {
        for (qsizetype i = 0; i < m_names->size(); ++i)
            if (!name.isEmpty() && (*m_names)[i].compare(name, Qt::CaseInsensitive) == 0)
                return QLatin1Char('$') + QString::number(i + 1);
        if (name.isEmpty() && m_clock > 0)
            return QLatin1Char('$') + QString::number(m_clock);
        m_names->append(name);
        if (name.isEmpty())
            m_clock = int(m_names->size());
        return QLatin1Char('$') + QString::number(m_names->size());
    }

private:
    QStringList* m_names;
    int m_clock = 0;
};

bool sameWord(QStringView word, const char* keyword)
{
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// One pass over a statement already in SQLite's form (literals quoted,
// LIMIT at the end), rewriting what the server reads differently.
class PgTranslator
{
public:
    PgTranslator(const QString& sql, PgStatement* result)
        : m_sql(sql), m_out(result->sql), m_numbers(&result->parameterNames), m_spellings(result->spellings)
    {
        m_out.reserve(sql.size() + 32);
    }

    void run()
    {
        while (m_i < m_sql.size()) {
            const QChar c = m_sql[m_i];
            if (IsSqlQuote(c))
                literal();
            else if (c == QLatin1Char('('))
                open();
            else if (c == QLatin1Char(')'))
                close();
            else if (c == QLatin1Char(',') || c == QLatin1Char(';'))
                separator(c);
            else if (c == QLatin1Char(':') && parameterAt(m_i))
                parameter();
            else if (IsSqlIdentifierChar(c))
                word();
            else
                copy(1);
        }
        endOrderItem(false);
    }

private:
    // What an open parenthesis owes before it closes, and the ORDER BY list
    // being read at its depth.
    struct Level {
        QString closer;
        bool orderBy = false;
        bool itemDescending = false;
        bool itemHasNulls = false;
    };

    void copy(qsizetype n)
    {
        m_out += QStringView(m_sql).mid(m_i, n);
        m_i += n;
    }

    void literal()
    {
        copy(SqlLiteralLength(m_sql, m_i));
        afterPattern();
    }

    void open()
    {
        m_levels.push_back({std::exchange(m_nextCloser, QString())});
        m_patternNext = false; // a pattern of more than one piece is left as it is
        copy(1);
    }

    void close()
    {
        endOrderItem(false);
        if (m_levels.size() > 1) {
            m_out += m_levels.back().closer;
            m_levels.pop_back();
        }
        copy(1);
    }

    void separator(QChar c)
    {
        endOrderItem(c == QLatin1Char(','));
        copy(1);
    }

    // ':name', but not the server's own '::type' cast.
    bool parameterAt(qsizetype i) const
    {
        const bool cast = (i > 0 && m_sql[i - 1] == QLatin1Char(':')) ||
                          (i + 1 < m_sql.size() && m_sql[i + 1] == QLatin1Char(':'));
        return !cast && i + 1 < m_sql.size() && (m_sql[i + 1].isLetter() || m_sql[i + 1] == QLatin1Char('_'));
    }

    void parameter()
    {
        qsizetype j = m_i + 1;
        while (j < m_sql.size() && IsSqlIdentifierChar(m_sql[j]))
            ++j;
        m_out += m_numbers.placeholder(m_sql.mid(m_i + 1, j - m_i - 1));
        m_i = j;
        afterPattern();
    }

    void word()
    {
        qsizetype j = m_i;
        while (j < m_sql.size() && IsSqlIdentifierChar(m_sql[j]))
            ++j;
        const QStringView word = QStringView(m_sql).mid(m_i, j - m_i);
        const bool qualified = m_i > 0 && m_sql[m_i - 1] == QLatin1Char('.');
        const qsizetype next = skipSpaces(m_sql, j);
        const bool call = !qualified && next < m_sql.size() && m_sql[next] == QLatin1Char('(');
        if (call && sameWord(word, "NOW") && now(next))
            return;
        if (call && sameWord(word, "DateValue")) {
            m_out += QStringLiteral("date_trunc('day', CAST");
            m_nextCloser = QStringLiteral(" AS timestamp)");
            m_i = next;
            return;
        }
        if (!qualified && (sameWord(word, "LIMIT") || sameWord(word, "OFFSET")))
            endOrderItem(false);
        if (!qualified && sameWord(word, "LIKE")) {
            if (skipPatternMatchingEverything(j)) {
                m_out += QStringLiteral("IS NOT NULL");
                return;
            }
            // The text collation folds case for ILIKE in every alphabet; the
            // pattern has no escape character, as in the file's LIKE.
            castForTrigramIndex();
            m_out += QStringLiteral("ILIKE");
            m_i = j;
            m_patternNext = true;
            return;
        }
        if (!qualified && sameWord(word, "ORDER") && orderByAt(next)) {
            copy(next + 2 - m_i);
            m_levels.back().orderBy = true;
            m_levels.back().itemDescending = m_levels.back().itemHasNulls = false;
            return;
        }
        noteOrderWord(word);
        m_patternNext = false;
        noteSpelling(word);
        copy(j - m_i);
    }

    // "WHERE column LIKE '%'" (an empty article box) is "WHERE column IS NOT
    // NULL", which the server's planner reads as true of every row, so it walks
    // the page's sort-order index; for a pattern it cannot look into, it
    // guesses a few rows and sorts the whole table instead. Only where the
    // condition opens a WHERE and is followed by AND, OR or the end of the
    // clause: no NOT stands above it there, so rows pass exactly as before.
    // Moves past the pattern when it is such a one.
    bool skipPatternMatchingEverything(qsizetype afterLike)
    {
        const qsizetype pattern = skipSpaces(m_sql, afterLike);
        if (QStringView(m_sql).mid(pattern, 3) != u"'%'")
            return false;
        const qsizetype next = skipSpaces(m_sql, pattern + 3);
        qsizetype end = next;
        while (end < m_sql.size() && IsSqlIdentifierChar(m_sql[end]))
            ++end;
        const QStringView following = QStringView(m_sql).mid(next, end - next);
        const bool clauseGoesOn = sameWord(following, "AND") || sameWord(following, "OR");
        const bool clauseEnds = next == m_sql.size() || m_sql[next] == QLatin1Char(')') ||
                                m_sql[next] == QLatin1Char(';') || sameWord(following, "ORDER") ||
                                sameWord(following, "GROUP") || sameWord(following, "LIMIT");
        if (!clauseGoesOn && !clauseEnds)
            return false;
        auto [i, operandEnd] = operandBefore();
        if (i == operandEnd)
            return false;
        while (i > 0 && m_out[i - 1].isSpace())
            --i;
        const qsizetype keywordEnd = i;
        while (i > 0 && IsSqlIdentifierChar(m_out[i - 1]))
            --i;
        if (!sameWord(QStringView(m_out).mid(i, keywordEnd - i), "WHERE"))
            return false;
        m_i = pattern + 3;
        return true;
    }

    // The column a LIKE was just written after, as [start, end) in m_out, or an
    // empty range when what precedes it is not a plain (qualified) name.
    std::pair<qsizetype, qsizetype> operandBefore() const
    {
        qsizetype i = m_out.size();
        while (i > 0 && m_out[i - 1].isSpace())
            --i;
        const qsizetype end = i;
        while (i > 0 && (IsSqlIdentifierChar(m_out[i - 1]) || m_out[i - 1] == QLatin1Char('.')))
            --i;
        return {i, end};
    }

    // "column::text" is what the trigram index holds; the cast keeps the
    // column's collation, so ILIKE folds letters as on the column itself.
    void castForTrigramIndex()
    {
        const auto [start, end] = operandBefore();
        if (start > 0 && (m_out[start - 1] == QLatin1Char(':') || m_out[start - 1] == QLatin1Char('"')))
            return;
        if (IsPgTrigramColumn(QStringView(m_out).mid(start, end - start)))
            m_out.insert(end, QStringLiteral("::text"));
    }

    bool orderByAt(qsizetype i) const
    {
        return i + 2 <= m_sql.size() && sameWord(QStringView(m_sql).mid(i, 2), "BY") &&
               (i + 2 == m_sql.size() || !IsSqlIdentifierChar(m_sql[i + 2]));
    }

    bool now(qsizetype open)
    {
        const qsizetype close = skipSpaces(m_sql, open + 1);
        if (close >= m_sql.size() || m_sql[close] != QLatin1Char(')'))
            return false;
        m_out +=
            QStringLiteral("CAST(") + m_numbers.placeholder(QString()) + QStringLiteral(" AS timestamp)");
        m_i = close + 1;
        return true;
    }

    // A LIKE pattern of one literal or parameter gets ESCAPE '' unless one follows.
    void afterPattern()
    {
        if (m_patternNext) {
            m_patternNext = false;
            const qsizetype next = skipSpaces(m_sql, m_i);
            qsizetype end = next;
            while (end < m_sql.size() && IsSqlIdentifierChar(m_sql[end]))
                ++end;
            if (!sameWord(QStringView(m_sql).mid(next, end - next), "ESCAPE"))
                m_out += QStringLiteral(" ESCAPE ''");
        }
    }

    void noteSpelling(QStringView word)
    {
        const QString lower = word.toString().toLower();
        if (lower != word && !m_spellings.contains(lower))
            m_spellings.insert(lower, word.toString());
    }

    void noteOrderWord(QStringView word)
    {
        Level& level = m_levels.back();
        if (!level.orderBy)
            return;
        level.itemDescending = sameWord(word, "DESC");
        if (sameWord(word, "NULLS"))
            level.itemHasNulls = true;
    }

    // NULLs come first in an ascending order and last in a descending one,
    // as the file sorts them (the server's default is the reverse).
    void endOrderItem(bool moreItems)
    {
        Level& level = m_levels.back();
        if (!level.orderBy)
            return;
        if (!level.itemHasNulls) {
            qsizetype end = m_out.size();
            while (end > 0 && m_out[end - 1].isSpace())
                --end;
            m_out.insert(end, level.itemDescending ? QStringLiteral(" NULLS LAST")
                                                   : QStringLiteral(" NULLS FIRST"));
        }
        level.itemDescending = level.itemHasNulls = false;
        level.orderBy = moreItems;
    }

    const QString& m_sql;
    QString& m_out;
    ParameterNumbers m_numbers;
    QHash<QString, QString>& m_spellings;
    std::vector<Level> m_levels{Level()};
    QString m_nextCloser;
    qsizetype m_i = 0;
    bool m_patternNext = false; // a LIKE's pattern comes next
};

} // namespace

PgStatement TranslateAccessSqlToPg(const QString& access)
{
    const QString sql = TranslateAccessSql(access);
    PgStatement result;
    PgTranslator(sql, &result).run();
    return result;
}

QString PgFieldSpelling(const PgStatement& statement, const QString& serverName)
{
    static const QHash<QString, QString> schema = [] {
        PgStatement words;
        PgTranslator(SchemaStatements().join(QLatin1Char(';')), &words).run();
        return words.spellings;
    }();
    if (const auto own = statement.spellings.constFind(serverName); own != statement.spellings.cend())
        return *own;
    return schema.value(serverName, serverName);
}

QString PgTextColumnType()
{
    return QStringLiteral("citext COLLATE kervala_nocase");
}

QStringList PgTextIndexStatements()
{
    return {};
}

QStringList PgTextSetupStatements()
{
    // Collation "C" orders by code point, like the file's collation; the
    // character classes of C.UTF-8 let citext fold every alphabet.
    return {
        QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"),
        QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = "
                       "'kervala_nocase') THEN CREATE COLLATION kervala_nocase (provider = libc, "
                       "lc_collate = 'C', lc_ctype = 'C.UTF-8'); END IF; END $$"),
    };
}

QString PgInsertTable(const QString& sql)
{
    static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+INTO\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(sql);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}
