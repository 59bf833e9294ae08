#pragma once

#include "data/RowTable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct pg_conn;

// The libpq calls behind TDbConnection and TDbQuery on a PostgreSQL server.
// Every failure throws DbError carrying the server's own message.

// Rows and counts of one statement on the server.
struct PgRows {
    QStringList fieldNames;
    TRowTable rows;
    int rowsAffected = 0;
};

// Connects to the server and readies the session (UTF-8, ISO dates). A
// database whose encoding is not UTF8 is refused: the program's texts would
// not fit, and letter case could not be folded.
pg_conn* PgConnect(const QString& connectionString);
void PgDisconnect(pg_conn* connection);

// Runs one statement, with values for $1..$n (a null value is NULL; integers,
// floats, booleans, date-times and bytes are sent with their types, text is
// left for the server to fit to its column).
PgRows PgRun(pg_conn* connection, const QString& sql, const QList<QVariant>& values = {});
// The statements a session runs again and again (the catalogue's, a
// movement's), prepared on the server at their second run and executed by
// name from then on. Kept by the text and the parameter types; belongs to one
// session and is cleared when it closes.
class TPgStatements
{
public:
    PgRows run(pg_conn* connection, const QString& sql, const QList<QVariant>& values);
    void clear();

private:
    struct Entry {
        QByteArray name; // empty until prepared
        int uses = 0;
    };
    // Statements with literal values in their text (the catalogue's filters)
    // each come once; counting stops growing at this many.
    static constexpr qsizetype kMaxEntries = 2000;
    QHash<QByteArray, Entry> m_entries;
    int m_prepared = 0;
};

// Runs statements without parameters, several at once if need be; returns
// the command tag of the last one ("COMMIT", "ROLLBACK", ...).
QString PgExecScript(pg_conn* connection, const QString& sql);

// "host:port/dbname" of the connection.
QString PgServerDescription(pg_conn* connection);
// Whether the session cannot write (a standby, or read-only by default).
bool PgReadOnly(pg_conn* connection);
