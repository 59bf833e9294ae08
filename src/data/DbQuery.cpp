/*
 * Runs Access-dialect statements with named parameters on a SQLite file or a PostgreSQL server and
 * keeps any returned rows in memory. setSql stores the text and drops parameter values; the set*
 * methods file values under a normalized name; open and execSql both go through run. run sends
 * server connections to runOnServer and otherwise translates the text to positional SQLite form,
 * may rewrite it through the search index inside a read snapshot, prepares it, binds by name, and
 * copies every row into m_rows before resetting the statement. Navigation moves m_current with the
 * bof/eof flags, and the as* accessors read the current row by field name.
 */
#include "data/DbQuery.h"

#include "core/Clock.h"
#include "core/DisplayText.h"
#include "data/AccessDialect.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/PgBackend.h"
#include "data/SearchIndex.h"

#include <sqlite3.h>

#include <optional>

namespace
{

// Both ":pName" and "PNAME" become "pname", so setters and lookups match whatever the colon or the
// case.
QString parameterKey(QString name)
{
    if (name.startsWith(QLatin1Char(':')))
        name.remove(0, 1);
    return name.toLower();
}

} // namespace

// Keeps the value's own year to second fields and drops milliseconds; bindValue uses this text for
// every QDateTime parameter bound on a file.
QString DbDateTimeText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

TDbQuery::TDbQuery(TDbConnection* connection) : m_connection(connection)
{
}

// Unregisters only when a statement exists, because run registers the query only after a
// successful prepare.
TDbQuery::~TDbQuery()
{
    if (m_statement && m_connection)
        m_connection->unregisterStatement(this);
    releaseStatement();
}

// Keeps the text, the parameters and the prepared statement, so the next run can reuse them.
void TDbQuery::close()
{
    m_active = false;
    m_fieldNames.clear();
    m_rows.clear();
    m_current = -1;
    m_eof = m_bof = true;
}

// Parameters are dropped even when the text is the same; the translation caches compare against
// m_sql and refresh on the next run.
void TDbQuery::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    m_params.clear();
}

namespace
{
// By name in a hash: an INSERT of many rows binds thousands of parameters.
void setParam(QHash<QString, QVariant>& params, const QString& name, const QVariant& value)
{
    params.insert(parameterKey(name), value);
}
} // namespace

// An empty optional becomes a null QVariant typed qint64, which bindValue binds as NULL.
void TDbQuery::setInteger(const QString& name, std::optional<qint64> value)
{
    setParam(m_params, name, value ? QVariant(*value) : QVariant(QMetaType::fromType<qint64>()));
}

void TDbQuery::setString(const QString& name, const QString& value)
{
    // An empty text is stored as empty text, never as NULL.
    setParam(m_params, name, value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value));
}

void TDbQuery::setBoolean(const QString& name, bool value)
{
    // SQLite stores it as 1/0; the server gets a boolean.
    setParam(m_params, name, QVariant(value));
}

// An empty optional becomes a typed null, bound as NULL like in setInteger.
void TDbQuery::setFloat(const QString& name, std::optional<double> value)
{
    setParam(m_params, name, value ? QVariant(*value) : QVariant(QMetaType::fromType<double>()));
}

// An invalid date-time, such as a default-constructed one, is stored as a typed null and bound as
// NULL.
void TDbQuery::setDate(const QString& name, const QDateTime& value)
{
    setParam(m_params, name, value.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<QDateTime>()));
}

void TDbQuery::setNull(const QString& name)
{
    // Untyped on the server, which fits it to the column.
    setParam(m_params, name, QVariant(QMetaType::fromType<QString>()));
}

namespace
{

// The message of the handle's latest failure; run reads it before sqlite3_reset, which can replace
// it.
QString engineError(sqlite3* handle)
{
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

// Picks the binding by the QVariant's type: nulls bind NULL, Double a double, QDateTime and
// QString UTF-8 text, and anything else, bool and qint64 included, goes through toLongLong, so
// true binds 1. SQLITE_TRANSIENT makes SQLite copy the text, because the QByteArray ends with the
// case block.
void bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case QMetaType::QDateTime:
    case QMetaType::QString: {
        const QByteArray text = value.typeId() == QMetaType::QDateTime
                                    ? DbDateTimeText(value.toDateTime()).toUtf8()
                                    : value.toString().toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    }
}

// Keeps one read transaction over the steps of a query unless one is open
// already, so that rows the search index listed beforehand are the rows the
// statement then reads.
class ReadTransaction
{
public:
    explicit ReadTransaction(sqlite3* handle) : m_handle(handle)
    {
        // With autocommit off, the caller's open transaction already spans the query, so nothing
        // begins here.
        if (sqlite3_get_autocommit(handle) == 0) {
            m_holds = true; // the caller's transaction spans the query
            return;
        }
        // When BEGIN fails, holds() stays false and run tells UseSearchIndex that no snapshot is
        // held.
        m_began = sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        m_holds = m_began;
    }
    ~ReadTransaction()
    {
        // Ends only a transaction it began itself; a failed COMMIT falls back to ROLLBACK so the
        // connection returns to autocommit.
        if (m_began && sqlite3_exec(m_handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    bool holds() const { return m_holds; }

private:
    sqlite3* m_handle;
    bool m_began = false;
    bool m_holds = false;
};

} // namespace

// Clearing m_preparedSql makes run's text comparison fail, so the next run prepares again. It does
// not unregister; the destructor does that first.
void TDbQuery::releaseStatement()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_preparedSql.clear();
}

// Uses the same normalized key as the setters. A name the statement uses but no setter supplied
// throws, rather than binding NULL.
const QVariant& TDbQuery::parameterValue(const QString& name) const
{
    auto it = m_params.constFind(parameterKey(name));
    if (it == m_params.cend())
        throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
    return it.value();
}

void TDbQuery::runOnServer(bool expectRows)
{
    // Translation is cached per text; an empty translated text forces a new one.
    if (m_pgTranslatedFrom != m_sql || m_pgStatement.sql.isEmpty()) {
        m_pgStatement = TranslateAccessSqlToPg(m_sql);
        m_pgTranslatedFrom = m_sql;
        m_pgInsertTable = PgInsertTable(m_pgStatement.sql);
    }
    QString sql = m_pgStatement.sql;
    // The key of an inserted row comes back with the INSERT itself, as
    // SQLite's last rowid does: exact, and without a second round trip.
    const QString key =
        !expectRows && !m_pgInsertTable.isEmpty() ? m_connection->pgInsertKey(m_pgInsertTable) : QString();
    if (!key.isEmpty()) {
        // Strips trailing blanks and semicolons so the clause lands inside the statement: "INSERT
        // ... VALUES ($1);  " becomes "INSERT ... VALUES ($1) RETURNING " plus the key.
        while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';')))
            sql.chop(1);
        sql += QStringLiteral(" RETURNING ") + key;
    }
    QList<QVariant> values;
    values.reserve(m_pgStatement.parameterNames.size());
    // An empty parameter name stands for the current moment; it is read once, so every such
    // placeholder in the statement gets the same value.
    const QDateTime now = Clock::now();
    for (const QString& name : m_pgStatement.parameterNames)
        values << (name.isEmpty() ? QVariant(now) : parameterValue(name));
    PgRows result = m_connection->pgRun(sql, values);
    // A statement that was expected to give rows but has no columns is handled like a write: only
    // counts are kept, m_active stays false and the position stays at -1 from close.
    if (!expectRows || result.fieldNames.isEmpty()) {
        m_rowsAffected = result.rowsAffected;
        if (!key.isEmpty() && !result.rows.isEmpty())
            m_lastInsertId = result.rows.value(result.rows.rowCount() - 1, 0).toLongLong();
        return;
    }
    for (const QString& name : result.fieldNames)
        m_fieldNames << PgFieldSpelling(m_pgStatement, name);
    m_rows = std::move(result.rows);
    m_active = true;
    first();
}

void TDbQuery::run(bool expectRows)
{
    // Closing first means a failed run leaves no rows from the previous one.
    close();
    // Checked before the open test, because a server connection has no SQLite handle.
    if (m_connection && m_connection->pgHandle()) {
        runOnServer(expectRows);
        return;
    }
    if (!m_connection || !m_connection->connected() || !m_connection->handle())
        throw DbError(QStringLiteral("The database connection is not open."));
    sqlite3* handle = m_connection->handle();
    // The same statement on the same open connection is prepared once: the
    // catalogue runs its statements again and again, and writes repeat in loops.
    if (m_translatedFrom != m_sql || m_translated.sql.isEmpty()) {
        // ToPositionalParameters lists the parameter names in slot order; binding below walks that
        // list.
        m_translated = ToPositionalParameters(TranslateAccessSql(m_sql));
        m_translatedFrom = m_sql;
    }
    // Substring searches may be narrowed through the search index, which
    // depends on the rows: decided on every run.
    std::optional<ReadTransaction> snapshot;
    // Only a SELECT whose text contains " LIKE " gets a snapshot. The snapshot lives until run
    // returns or throws, so it covers the index lookup and every step.
    if (expectRows && m_translated.sql.trimmed().startsWith(QStringLiteral("SELECT "), Qt::CaseInsensitive) &&
        m_translated.sql.contains(QStringLiteral(" LIKE "), Qt::CaseInsensitive))
        snapshot.emplace(handle);
    // The rewritten text may differ from m_translated.sql, so the prepared text is compared
    // separately from the translation.
    const QString sqlToRun =
        UseSearchIndex(m_connection->searchStatements(), m_translated.sql, snapshot && snapshot->holds());
    // Prepares again when there is no statement, when the connection has reopened since (its open
    // count moved on), or when the text to run differs.
    if (!m_statement || m_preparedFor != m_connection->openCount() || m_preparedSql != sqlToRun) {
        if (m_statement) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            // Unregisters before preparing, so a failed prepare leaves the query unregistered with
            // no statement.
            m_connection->unregisterStatement(this);
        }
        const QByteArray sql = sqlToRun.toUtf8();
        if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &m_statement, nullptr) !=
            SQLITE_OK) {
            m_statement = nullptr;
            throw DbError(engineError(handle));
        }
        // SQLite reports success with no statement for text that holds only blanks or comments.
        if (!m_statement)
            throw DbError(QStringLiteral("The statement is empty."));
        m_connection->registerStatement(this);
        m_preparedSql = sqlToRun;
        m_preparedFor = m_connection->openCount();
    }
    sqlite3_reset(m_statement);
    // Any slot the loop below does not fill binds NULL rather than a value from the last run.
    sqlite3_clear_bindings(m_statement);
    // Bound by the names of this text: another text with other parameter
    // names can translate to the same prepared statement.
    for (int i = 0; i < m_translated.parameterNames.size(); ++i)
        bindValue(m_statement, i + 1, parameterValue(m_translated.parameterNames[i]));
    const int columns = sqlite3_column_count(m_statement);
    int step = sqlite3_step(m_statement);
    // A statement with no columns never gives rows, so open() on it behaves like execSql. The
    // error text is read before the reset can change it.
    if (!expectRows || columns == 0) {
        const bool failed = step != SQLITE_DONE && step != SQLITE_ROW;
        const QString error = failed ? engineError(handle) : QString();
        sqlite3_reset(m_statement);
        if (failed)
            throw DbError(error);
        m_rowsAffected = sqlite3_changes(handle);
        // This is the connection's last inserted rowid, so after an UPDATE it still holds the key
        // of an earlier INSERT.
        m_lastInsertId = sqlite3_last_insert_rowid(handle);
        return;
    }
    for (int i = 0; i < columns; ++i)
        m_fieldNames << QString::fromUtf8(sqlite3_column_name(m_statement, i));
    m_rows.setColumnCount(columns);
    while (step == SQLITE_ROW) {
        // Copies the current row's values out of the statement before the next step overwrites
        // them.
        m_rows.appendRow(m_statement);
        step = sqlite3_step(m_statement);
    }
    const QString error = step == SQLITE_DONE ? QString() : engineError(handle);
    sqlite3_reset(m_statement); // no statement stays active, so commits are never blocked
    if (step != SQLITE_DONE) {
        // Drops the rows fetched before the failure.
        close();
        throw DbError(error);
    }
    m_active = true;
    first();
}

void TDbQuery::open()
{
    run(true);
}

int TDbQuery::execSql()
{
    run(false);
    return m_rowsAffected;
}

// Reruns and keeps the position where it can. For example, row 7 with 5 rows now moves to row 4.
// With no rows, moveTo(-1) fails and first()'s -1 stays. A position of -1 before the rerun leaves
// the query on the first row.
void TDbQuery::refresh()
{
    const int row = m_current;
    open();
    if (row >= 0)
        moveTo(std::min(row, recordCount() - 1));
}

void TDbQuery::first()
{
    // bof is set even when a row exists; eof only when there are no rows.
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

// At the last row, next() sets eof without moving. With 3 rows at position 2, 3 < 3 fails, so a
// loop on !eof() handles the last row once and stops.
void TDbQuery::next()
{
    if (m_current + 1 < recordCount()) {
        ++m_current;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

// At row 0, prior() sets bof without moving; stepping back clears eof.
void TDbQuery::prior()
{
    if (m_current > 0) {
        --m_current;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void TDbQuery::last()
{
    // Unlike next(), eof is set while a row is current; with no rows the position is -1 and bof is
    // true.
    m_current = recordCount() - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

// Clears both flags even for the first or last row.
bool TDbQuery::moveTo(int row)
{
    if (row < 0 || row >= recordCount())
        return false;
    m_current = row;
    m_bof = m_eof = false;
    return true;
}

// A linear search without regard to case; with duplicate names the first column wins.
int TDbQuery::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A missing field throws even when there is no row; with no row the result is a null QVariant,
// which the as* accessors turn into 0, false or the conversion's empty result.
QVariant TDbQuery::currentValue(const QString& name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    if (m_current < 0)
        return QVariant();
    return m_rows.value(m_current, column);
}

QVariant TDbQuery::value(const QString& name) const
{
    return currentValue(name);
}

bool TDbQuery::isNull(const QString& name) const
{
    return currentValue(name).isNull();
}

QString TDbQuery::toText(const QVariant& value)
{
    return ValueText(value);
}

QDateTime TDbQuery::toDateTime(const QVariant& value)
{
    return StoredDateTime(value);
}

QString TDbQuery::asString(const QString& name) const
{
    return toText(currentValue(name));
}

qint64 TDbQuery::asInteger(const QString& name) const
{
    const QVariant v = currentValue(name);
    if (v.isNull())
        return 0;
    // Doubles are rounded: 2.4 gives 2, 2.6 gives 3. Text must parse as a whole integer, so "12"
    // gives 12 and "12.0" throws.
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
    return n;
}

double TDbQuery::asFloat(const QString& name) const
{
    const QVariant v = currentValue(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    // Text that does not parse as a number throws; null gives 0.
    const double d = v.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
    return d;
}

bool TDbQuery::asBoolean(const QString& name) const
{
    const QVariant v = currentValue(name);
    if (v.isNull())
        return false;
    // Text counts as true when it is "true" in any case or a nonzero integer, so "1" is true and
    // "yes" or "1.5" are false.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (t.toLongLong() != 0);
    }
    return v.toLongLong() != 0;
}

QDateTime TDbQuery::asDateTime(const QString& name) const
{
    return toDateTime(currentValue(name));
}
