#include "data/PgDialect.h"

#include "data/AccessDialect.h"

#include <QRegularExpression>

#include <vector>

namespace
{

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

qsizetype literalLength(const QString& sql, qsizetype i)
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

} // namespace

PgStatement TranslateAccessSqlToPg(const QString& access)
{
    const QString sql = TranslateAccessSql(access);
    PgStatement result;
    ParameterNumbers numbers(&result.parameterNames);
    QString& out = result.sql;
    out.reserve(sql.size() + 32);
    // For each open parenthesis, what is owed before it closes.
    std::vector<QString> closers;
    QString nextCloser;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (isQuote(c)) {
            const qsizetype n = literalLength(sql, i);
            out += QStringView(sql).mid(i, n);
            i += n;
            continue;
        }
        if (c == QLatin1Char('(')) {
            closers.push_back(std::exchange(nextCloser, QString()));
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (!closers.empty()) {
                out += closers.back();
                closers.pop_back();
            }
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // ':name', but not the server's own '::type' cast.
            const bool cast = (i > 0 && sql[i - 1] == QLatin1Char(':')) ||
                              (i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':'));
            if (!cast && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
                qsizetype j = i + 1;
                while (j < sql.size() && isIdentifierChar(sql[j]))
                    ++j;
                out += numbers.placeholder(sql.mid(i + 1, j - i - 1));
                i = j;
                continue;
            }
        }
        if (isIdentifierChar(c)) {
            qsizetype j = i;
            while (j < sql.size() && isIdentifierChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            const bool qualified = i > 0 && sql[i - 1] == QLatin1Char('.');
            const qsizetype afterWord = skipSpaces(sql, j);
            const bool call = afterWord < sql.size() && sql[afterWord] == QLatin1Char('(');
            if (!qualified && call && word.compare(QLatin1String("NOW"), Qt::CaseInsensitive) == 0) {
                const qsizetype close = skipSpaces(sql, afterWord + 1);
                if (close < sql.size() && sql[close] == QLatin1Char(')')) {
                    out += QStringLiteral("CAST(") + numbers.placeholder(QString()) +
                           QStringLiteral(" AS timestamp)");
                    i = close + 1;
                    continue;
                }
            }
            if (!qualified && call && word.compare(QLatin1String("DateValue"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("date_trunc('day', CAST");
                nextCloser = QStringLiteral(" AS timestamp)");
                i = afterWord;
                continue;
            }
            if (!qualified && word.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("ILIKE");
                i = j;
                continue;
            }
            out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return result;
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
