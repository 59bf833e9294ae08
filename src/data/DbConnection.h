#pragma once

#include "data/CompanionLock.h"
#include "data/DatabaseLocation.h"
#include "data/PgBackend.h"

#include <QSqlDatabase>
#include <QString>

#include <QHash>

#include <functional>
#include <memory>
#include <set>

struct sqlite3;
struct pg_conn;
class TDbQuery;
class TSearchStatements;

// One connection to a database file or to a database on a PostgreSQL server.
// Statements come in the Access dialect and are translated on the way for the
// engine (see AccessDialect.h and PgDialect.h).
class TDbConnection
{
public:
    TDbConnection();
    ~TDbConnection();
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;

    // Opens an existing file; never creates one. Exclusive takes the file's
    // lock at once and holds it until close, so no other program can use the
    // file meanwhile. The password is accepted for the engines that have one;
    // SQLite files carry none. While open, the connection holds the file's
    // companion lock shared, and it waits for a running compaction first.
    // A file without any table (a 0-byte file) is
    // refused and left as it is; a file whose text columns still use NOCASE
    // is converted to the program's collation (see TextCollationUpgrade.h).
    // Throws DbError.
    void open(const QString& fileName, const QString& password, bool exclusive);
    // Connects to a database on a PostgreSQL server (a libpq connection
    // string, "service=NAME" for one from pg_service.conf). While connected the
    // session holds the store's advisory lock: shared normally, exclusive when
    // asked. Either way it is only tried, so a store held exclusively by another
    // program, or an exclusive open of a store in use, fails at once. Throws
    // DbError carrying the server's message.
    void openServer(const QString& connectionString, bool exclusive);
    // Opens either engine; files open without a password.
    void open(const DatabaseLocation& location, bool exclusive);
    // Creates a new, empty database file; refuses when the file exists.
    void create(const QString& fileName);
    void close();
    bool connected() const { return m_db.isOpen() || m_pg; }
    DbEngine engine() const { return m_engine; }
    // "host:port/dbname" of a server database; empty for a file.
    QString serverDescription() const;
    bool exclusive() const { return m_exclusive; }
    // Whether changes cannot be saved: the file or its folder is write-protected.
    bool readOnly() const;
    QString fileName() const { return m_fileName; } // empty on a server
    // Grows with every open, so prepared statements know when they are stale.
    int openCount() const { return m_openCount; }

    void startTransaction();
    // A transaction that will write: on a file it takes the write lock at
    // once, so a busy file is waited for (up to the busy timeout) instead of
    // failing midway when another program writes between its reads and writes.
    void startWriteTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Runs a statement without parameters (schema, pragmas). Throws DbError.
    void execDirect(const QString& sql);

    QSqlDatabase& database() { return m_db; }
    // The SQLite handle while a file is open (null on a server); queries
    // prepare their statements on it.
    sqlite3* handle() const { return m_handle; }
    // The libpq connection while a server database is open.
    pg_conn* pgHandle() const { return m_pg; }
    // The integer key column an INSERT into table returns, or empty when the
    // table has none (asked of the server once per table).
    QString pgInsertKey(const QString& table);
    // Runs a statement of the server's dialect with values for $1..$n;
    // repeated ones are prepared once for the session.
    PgRows pgRun(const QString& sql, const QList<QVariant>& values);
    // Queries holding prepared statements, released before the handle closes.
    void registerStatement(TDbQuery* query) { m_statements.insert(query); }
    void unregisterStatement(TDbQuery* query) { m_statements.erase(query); }
    // The statements substring searches run on this file, kept while it is open.
    TSearchStatements& searchStatements();

private:
    int schemaObjectCount();
    void upgradeTextCollation(sqlite3* handle);
    void openUriFile(const QString& fileName, const char* mode, const QString& options,
                     const std::function<void(sqlite3*)>& prepare);

    QString m_name;
    QSqlDatabase m_db;
    QString m_fileName;
    bool m_exclusive = false;
    bool m_inTransaction = false;
    int m_openCount = 0;
    sqlite3* m_handle = nullptr;
    DbEngine m_engine = DbEngine::Sqlite;
    pg_conn* m_pg = nullptr;
    QHash<QString, QString> m_pgInsertKeys;
    TPgStatements m_pgStatements;
    std::set<TDbQuery*> m_statements;
    std::unique_ptr<TSearchStatements> m_searchStatements;
    TCompanionLock m_lock;
};
