/*
 * Carries statements to a PostgreSQL server and hands back rows in the form the file engine gives
 * them. Booleans arrive as 1 and 0, whole numerics as integers, timestamps cut to seconds and
 * bytea decoded. QVariant values become typed parameters (Parameter, then the arrays of
 * Parameters) for PQexecParams or PQexecPrepared. checked owns every PGresult through a unique_ptr
 * freed by PQclear and throws DbError on a failed status. PgConnect must set up the session first,
 * since the ISO date style it sets is what the timestamp parsing relies on.
 */
#include "data/PgBackend.h"

#include "data/DbError.h"

#include <libpq-fe.h>

#include <QDateTime>

#include <memory>

namespace
{

// Type numbers of the server's built-in types (pg_type.oid).
enum : Oid {
    // These oids are fixed in the server's catalogue, so they can be compared without a lookup.
    kBoolOid = 16,
    kByteaOid = 17,
    kInt8Oid = 20,
    kInt2Oid = 21,
    kInt4Oid = 23,
    kOidOid = 26,
    kFloat4Oid = 700,
    kFloat8Oid = 701,
    kDateOid = 1082,
    kTimestampOid = 1114,
    kTimestampTzOid = 1184,
    kNumericOid = 1700,
};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The server's messages end with a newline, which trimming removes.
QString serverText(const char* text)
{
    return QString::fromUtf8(text).trimmed();
}

// Notices (an extension already there, say) are the server's chatter, not errors.
void ignoreNotice(void*, const char*)
{
}

// A null PGresult means no result at all, for example out of memory or a lost connection. The
// error text then sits on the connection, not on a result.
Result checked(pg_conn* connection, PGresult* raw)
{
    Result result(raw, &PQclear);
    if (!result)
        throw DbError(serverText(PQerrorMessage(connection)));
    const ExecStatusType status = PQresultStatus(result.get());
    // PGRES_EMPTY_QUERY passes so that a blank script does not throw. Any other status, such as a
    // COPY state, is treated as an error.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        throw DbError(serverText(PQresultErrorMessage(result.get())));
    return result;
}

void appendField(TRowTable& rows, const PGresult* result, int row, int column)
{
    // NULL is checked first because PQgetvalue gives an empty string for a NULL.
    if (PQgetisnull(result, row, column)) {
        rows.appendNull();
        return;
    }
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    // Results are requested in text format (resultFormat 0), so every value is parsed from its
    // text according to the column's type.
    switch (PQftype(result, column)) {
    case kBoolOid:
        // As the file gives them: 1 and 0.
        rows.appendInteger(text[0] == 't' ? 1 : 0);
        return;
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
        // fromRawData reads libpq's buffer without copying it.
        rows.appendInteger(QByteArray::fromRawData(text, length).toLongLong());
        return;
    case kFloat4Oid:
    case kFloat8Oid:
        rows.appendReal(QByteArray::fromRawData(text, length).toDouble());
        return;
    case kNumericOid: {
        // Sums of integers come back as numeric; whole ones stay integers.
        const QByteArray number = QByteArray::fromRawData(text, length);
        bool whole = false;
        // "12" converts, so it becomes integer 12; "12.5" or "12.0" does not, so it becomes a
        // real.
        const qint64 n = number.toLongLong(&whole);
        if (whole)
            rows.appendInteger(n);
        else
            rows.appendReal(number.toDouble());
        return;
    }
    case kTimestampOid:
    case kTimestampTzOid:
        // The file's form, 'yyyy-MM-dd hh:mm:ss': no fraction, no zone.
        rows.appendText(text, std::min(length, 19));
        return;
    case kByteaOid: {
        size_t size = 0;
        // Text-format bytea arrives escaped. PQunescapeBytea returns a new buffer, which is freed
        // once it has been copied into the row.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes)
            throw DbError(QStringLiteral("The server sent bytes that could not be read."));
        rows.appendBlob(reinterpret_cast<const char*>(bytes), int(size));
        PQfreemem(bytes);
        return;
    }
    default:
        // Any other type is kept as its text; under the ISO DateStyle a date reads as yyyy-MM-dd.
        rows.appendText(text, length);
        return;
    }
}

// One parameter as libpq takes it.
struct Parameter {
    // Type 0 leaves it to the server to infer the parameter's type.
    Oid type = 0;
    QByteArray data;
    bool null = false;
    bool binary = false;
};

Parameter parameter(const QVariant& value)
{
    Parameter p;
    // The null flag comes from the variant, while the type still follows typeId, so a null integer
    // is still sent as int8.
    p.null = value.isNull();
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        p.type = kInt8Oid;
        p.data = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::Double:
        p.type = kFloat8Oid;
        // 17 significant digits are enough to reproduce any double exactly.
        p.data = QByteArray::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::Bool:
        p.type = kBoolOid;
        p.data = value.toBool() ? "t" : "f";
        break;
    case QMetaType::QDateTime:
        p.type = kTimestampOid;
        p.data = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
        break;
    case QMetaType::QByteArray:
        p.type = kByteaOid;
        p.data = value.toByteArray();
        // Binary format sends the bytes as they are, with their length, so no escaping is needed.
        p.binary = true;
        break;
    default:
        // Left untyped, so the server reads it as the column it meets
        // (citext, timestamp, ...), as the file's columns take any text.
        p.data = value.toString().toUtf8();
        break;
    }
    return p;
}

} // namespace

pg_conn* PgConnect(const QString& connectionString)
{
    pg_conn* connection = PQconnectdb(connectionString.toUtf8().constData());
    if (!connection)
        throw DbError(QStringLiteral("Out of memory while connecting to the database server."));
    // A failed connect still returns a connection object, which must be finished before the throw.
    if (PQstatus(connection) != CONNECTION_OK) {
        const QString message = serverText(PQerrorMessage(connection));
        PQfinish(connection);
        throw DbError(message);
    }
    // Without this, libpq's default processor prints every NOTICE to stderr.
    PQsetNoticeProcessor(connection, ignoreNotice, nullptr);
    try {
        if (PQsetClientEncoding(connection, "UTF8") != 0)
            throw DbError(serverText(PQerrorMessage(connection)));
        // A status the server does not report reads as empty text, and is refused like any
        // encoding other than UTF8.
        const QString encoding = QString::fromLatin1(PQparameterStatus(connection, "server_encoding"));
        if (encoding != QLatin1String("UTF8"))
            throw DbError(QStringLiteral("The server database uses the encoding %1; the program needs UTF8 "
                                         "(createdb --encoding=UTF8).")
                              .arg(encoding));
        // With ISO, YMD the server writes timestamps as yyyy-MM-dd hh:mm:ss, which the
        // 19-character cut in appendField relies on.
        PgExecScript(connection, QStringLiteral("SET DateStyle TO ISO, YMD"));
    } catch (...) {
        PQfinish(connection);
        throw;
    }
    return connection;
}

void PgDisconnect(pg_conn* connection)
{
    if (connection)
        PQfinish(connection);
}

namespace
{

// The values of one run as libpq takes them.
struct Parameters {
    // The pointers into each data buffer are taken only after all is complete, so no later
    // push_back can relocate the Parameters they point into.
    explicit Parameters(const QList<QVariant>& values)
    {
        all.reserve(size_t(values.size()));
        for (const QVariant& value : values)
            all.push_back(parameter(value));
        for (const Parameter& p : all) {
            types.push_back(p.type);
            // A null data pointer is how libpq receives NULL.
            data.push_back(p.null ? nullptr : p.data.constData());
            // libpq reads the lengths only for binary parameters; text ones are read up to their
            // terminating NUL.
            lengths.push_back(int(p.data.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
    }
    int count() const { return int(all.size()); }
    // The statement and its parameter types: what a prepared statement is kept by.
    QByteArray signature(const QByteArray& sql) const
    {
        // For example, a statement with an int8 and an untyped parameter gets the key
        // "<sql>,20,0".
        QByteArray key = sql;
        for (Oid type : types)
            key += ',' + QByteArray::number(type);
        return key;
    }

    std::vector<Parameter> all;
    std::vector<Oid> types;
    std::vector<const char*> data;
    std::vector<int> lengths;
    std::vector<int> formats;
};

PgRows rowsOf(const PGresult* result)
{
    PgRows rows;
    // Statements without a row count give an empty tag, which converts to 0.
    rows.rowsAffected = QByteArray(PQcmdTuples(const_cast<PGresult*>(result))).toInt();
    const int columns = PQnfields(result);
    for (int c = 0; c < columns; ++c)
        rows.fieldNames << QString::fromUtf8(PQfname(result, c));
    // The column count is set before the values are appended, row after row, column after column.
    rows.rows.setColumnCount(columns);
    const int count = PQntuples(result);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < columns; ++c)
            appendField(rows.rows, result, r, c);
    return rows;
}

} // namespace

PgRows PgRun(pg_conn* connection, const QString& sql, const QList<QVariant>& values)
{
    const Parameters p(values);
    const Result result =
        checked(connection, PQexecParams(connection, sql.toUtf8().constData(), p.count(), p.types.data(),
                                         p.data.data(), p.lengths.data(), p.formats.data(), 0));
    return rowsOf(result.get());
}

PgRows TPgStatements::run(pg_conn* connection, const QString& sql, const QList<QVariant>& values)
{
    const Parameters p(values);
    const QByteArray text = sql.toUtf8();
    const QByteArray key = p.signature(text);
    // Only a new key arriving at a full table drops every entry, and with it their counts. A key
    // already present keeps counting.
    if (m_entries.size() >= kMaxEntries && !m_entries.contains(key))
        m_entries.clear(); // the names prepared so far stay valid on the server; only counting restarts
    Entry& entry = m_entries[key];
    ++entry.uses;
    // The first run goes through PQexecParams. The second prepares the statement and executes it
    // by name, and every later run executes by name directly.
    if (entry.name.isEmpty() && entry.uses >= 2) {
        // Run twice: worth parsing and planning once for the session.
        const QByteArray name = "kervala_" + QByteArray::number(++m_prepared);
        // If the prepare throws, the name stays empty and the next run tries to prepare it again.
        checked(connection,
                PQprepare(connection, name.constData(), text.constData(), p.count(), p.types.data()));
        entry.name = name;
    }
    const Result result =
        checked(connection, entry.name.isEmpty()
                                ? PQexecParams(connection, text.constData(), p.count(), p.types.data(),
                                               p.data.data(), p.lengths.data(), p.formats.data(), 0)
                                : PQexecPrepared(connection, entry.name.constData(), p.count(), p.data.data(),
                                                 p.lengths.data(), p.formats.data(), 0));
    return rowsOf(result.get());
}

void TPgStatements::clear()
{
    m_entries.clear();
}

// PQexec accepts several statements in one string but no parameters; the result belongs to the
// last statement.
QString PgExecScript(pg_conn* connection, const QString& sql)
{
    const Result result = checked(connection, PQexec(connection, sql.toUtf8().constData()));
    return QString::fromLatin1(PQcmdStatus(result.get()));
}

QString PgServerDescription(pg_conn* connection)
{
    // A null connection gives empty text.
    if (!connection)
        return QString();
    return QStringLiteral("%1:%2/%3")
        .arg(QString::fromUtf8(PQhost(connection)), QString::fromUtf8(PQport(connection)),
             QString::fromUtf8(PQdb(connection)));
}

bool PgReadOnly(pg_conn* connection)
{
    auto on = [&](const char* name) {
        const char* value = PQparameterStatus(connection, name);
        return value && qstrcmp(value, "on") == 0;
    };
    // A parameter the server does not report counts as off.
    return connection && (on("default_transaction_read_only") || on("in_hot_standby"));
}
