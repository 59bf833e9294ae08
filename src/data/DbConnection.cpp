#include "data/DbConnection.h"

#include "core/Clock.h"
#include "core/LogError.h"
#include "core/Messages.h"
#include "data/AccessDialect.h"
#include "data/DbError.h"
#include "data/DbQuery.h"
#include "data/PgBackend.h"
#include "data/PgDialect.h"
#include "data/PgSearchIndex.h"
#include "data/SearchIndex.h"
#include "data/SearchStatements.h"
#include "data/SqliteFunctions.h"
#include "data/TextCollationUpgrade.h"

#include <sqlite3.h>

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace
{

QAtomicInt connectionCounter;

// A compaction of a large file on a slow disk takes a while; a connect waits
// that long for it before giving up.
constexpr int kCompactionWaitMs = 60000;

// A URI that opens the file read-write (read-only when the file is write
// protected) but never creates it.
QString openUri(const QString& fileName, const char* mode)
{
    const QByteArray path = QUrl::toPercentEncoding(QFileInfo(fileName).absoluteFilePath(), "/");
    return QStringLiteral("file:") + QString::fromLatin1(path) + QStringLiteral("?mode=") +
           QLatin1String(mode);
}

sqlite3* sqliteHandle(QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// A file from before the search index gets it on its first connection. The
// program works without it (substring searches are only slower), so a
// failure is logged and the connection stays.
void addSearchIndex(sqlite3* handle)
{
    try {
        EnsureSearchIndex(handle);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("{6C0E61D2-3F7B-4B7A-9E55-2B1C8F0A4D17}"), false, ExceptionText(e));
    }
}

// The advisory lock every program holds on a server database while connected
// ("Kervala" in ASCII): shared normally, exclusive in exclusive mode.
constexpr qint64 kStoreLockKey = 0x4B657276616C61;

} // namespace

TDbConnection::TDbConnection()
    : m_name(QStringLiteral("kervala-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

TDbConnection::~TDbConnection()
{
    close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

// Opens the file through the URI and readies the connection; prepare runs
// the engine-specific steps, and any failure closes the connection again.
void TDbConnection::openUriFile(const QString& fileName, const char* mode, const QString& options,
                                const std::function<void(sqlite3*)>& prepare)
{
    m_db.setDatabaseName(openUri(fileName, mode));
    m_db.setConnectOptions(options);
    if (!m_db.open())
        throw DbError(m_db.lastError().text());
    ++m_openCount;
    m_fileName = fileName;
    try {
        sqlite3* handle = sqliteHandle(m_db);
        if (!handle)
            throw DbError(QStringLiteral("The SQLite driver gave no connection handle."));
        m_handle = handle;
        RegisterSqlFunctions(handle);
        prepare(handle);
    } catch (...) {
        close();
        throw;
    }
}

namespace
{
DbError noStore()
{
    return DbError(Msg(QStringLiteral("Файл не содержит базы данных склада."),
                       QStringLiteral("The file holds no tool store.")));
}
} // namespace

void TDbConnection::openServer(const QString& connectionString, bool exclusive)
{
    close();
    m_pg = PgConnect(connectionString);
    m_engine = DbEngine::PostgreSql;
    ++m_openCount;
    try {
        const QString lock = exclusive ? QStringLiteral("pg_try_advisory_lock")
                                       : QStringLiteral("pg_try_advisory_lock_shared");
        const PgRows taken = PgRun(m_pg, QStringLiteral("SELECT %1(%2)").arg(lock).arg(kStoreLockKey));
        if (taken.rows.isEmpty() || taken.rows.value(0, 0).toLongLong() != 1)
            throw DbError(exclusive ? Msg(QStringLiteral("База данных используется другой программой."),
                                          QStringLiteral("The database is in use by another program."))
                                    : Msg(QStringLiteral("База данных открыта другой программой в "
                                                         "монопольном режиме."),
                                          QStringLiteral("Another program has the database open in "
                                                         "exclusive mode.")));
        EnsurePgSearchIndex(m_pg);
    } catch (...) {
        close();
        throw;
    }
    m_exclusive = exclusive;
}

void TDbConnection::open(const DatabaseLocation& location, bool exclusive)
{
    if (location.engine == DbEngine::PostgreSql)
        openServer(location.target, exclusive);
    else
        open(location.target, QString(), exclusive);
}

QString TDbConnection::serverDescription() const
{
    return PgServerDescription(m_pg);
}

QString TDbConnection::pgInsertKey(const QString& table)
{
    const auto known = m_pgInsertKeys.constFind(table);
    if (known != m_pgInsertKeys.cend())
        return *known;
    // A primary key of one integer column: what SQLite's rowid gives back.
    const PgRows key = PgRun(m_pg,
                             QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON "
                                            "a.attrelid = i.indrelid AND a.attnum = i.indkey[0] WHERE "
                                            "i.indrelid = to_regclass($1) AND i.indisprimary AND "
                                            "i.indnatts = 1 AND a.atttypid IN (20, 21, 23)"),
                             {QVariant(table)});
    const QString column = key.rows.isEmpty() ? QString() : key.rows.value(0, 0).toString();
    m_pgInsertKeys.insert(table, column);
    return column;
}

void TDbConnection::open(const QString& fileName, const QString& /*password*/, bool exclusive)
{
    close();
    if (!QFileInfo(fileName).isFile())
        throw DbError(QStringLiteral("The file does not exist: ") + fileName);
    // Checked before the lock so that nothing is created beside such a file.
    if (QFileInfo(fileName).size() == 0)
        throw noStore();
    // The lock comes first: a file opened before a compaction's swap would
    // stay the old, replaced one. Without a lock file (a folder nobody may
    // write into) there is nothing to coordinate with, and the open goes on.
    if (m_lock.lockShared(fileName, kCompactionWaitMs) == TCompanionLock::Result::Busy)
        throw DbError(QStringLiteral("The database file is being compacted by another copy of the program; "
                                     "try again in a moment."));
    openUriFile(fileName, "rw", QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"),
                [&](sqlite3* handle) {
                    // Reading the schema proves the file is a database we can use: a
                    // foreign or damaged file fails here, not at the first query. An
                    // empty one (a 0-byte file is one) holds no store and gets none.
                    if (schemaObjectCount() == 0)
                        throw noStore();
                    if (exclusive) {
                        execDirect(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
                        execDirect(QStringLiteral("BEGIN EXCLUSIVE"));
                        execDirect(QStringLiteral("COMMIT"));
                    }
                    // A rollback journal, not WAL: the file may sit on a network share.
                    // A read-only file cannot change its mode and needs none.
                    if (!sqlite3_db_readonly(handle, "main"))
                        execDirect(QStringLiteral("PRAGMA journal_mode=DELETE"));
                    if (!readOnly())
                        upgradeTextCollation(handle);
                    addSearchIndex(handle);
                });
    m_exclusive = exclusive;
}

int TDbConnection::schemaObjectCount()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
        throw DbError(query.lastError().text());
    return query.value(0).toInt();
}

void TDbConnection::upgradeTextCollation(sqlite3* handle)
{
    // A file that cannot be converted now (locked by another program, say)
    // still works: NOCASE keeps the program's order on this connection, and
    // the next connection tries again.
    QString error;
    if (!UpgradeTextCollation(handle, &error))
        LogError(QStringLiteral("{343F44B3-B389-4C82-82B4-1503D2E3E78C}"), false,
                 m_fileName + QStringLiteral(": ") + error);
}

PgRows TDbConnection::pgRun(const QString& sql, const QList<QVariant>& values)
{
    if (!m_pg)
        throw DbError(QStringLiteral("The database connection is not open."));
    return m_pgStatements.run(m_pg, sql, values);
}

bool TDbConnection::readOnly() const
{
    if (m_pg)
        return PgReadOnly(m_pg);
    if (!m_handle)
        return false;
    // The rollback journal lives beside the file, so a write-protected folder
    // makes every change fail as well.
    return sqlite3_db_readonly(m_handle, "main") == 1 ||
           !QFileInfo(QFileInfo(m_fileName).absolutePath()).isWritable();
}

void TDbConnection::create(const QString& fileName)
{
    close();
    if (QFileInfo::exists(fileName))
        throw DbError(QStringLiteral("The file already exists: ") + fileName);
    openUriFile(fileName, "rwc", QStringLiteral("QSQLITE_OPEN_URI"),
                [&](sqlite3*) { execDirect(QStringLiteral("PRAGMA journal_mode=DELETE")); });
}

void TDbConnection::close()
{
    // Statements must go before the handle does.
    const std::set<TDbQuery*> statements = std::move(m_statements);
    m_statements.clear();
    for (TDbQuery* query : statements)
        query->releaseStatement();
    m_searchStatements.reset();
    m_handle = nullptr;
    if (m_db.isOpen())
        m_db.close();
    m_lock.release();
    // Closing the session releases its advisory lock on the server.
    PgDisconnect(std::exchange(m_pg, nullptr));
    m_pgInsertKeys.clear();
    m_pgStatements.clear();
    m_engine = DbEngine::Sqlite;
    m_inTransaction = false;
    m_exclusive = false;
}

TSearchStatements& TDbConnection::searchStatements()
{
    if (!m_handle)
        throw DbError(QStringLiteral("The database connection is not open."));
    if (!m_searchStatements)
        m_searchStatements = std::make_unique<TSearchStatements>(m_handle);
    return *m_searchStatements;
}

void TDbConnection::startTransaction()
{
    execDirect(QStringLiteral("BEGIN"));
    m_inTransaction = true;
}

void TDbConnection::startWriteTransaction()
{
    execDirect(m_pg ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
}

void TDbConnection::commit()
{
    if (m_pg) {
        // The server answers COMMIT of a transaction that a failed statement
        // spoilt with ROLLBACK, not with an error: that is a failure too.
        const QString tag = PgExecScript(m_pg, QStringLiteral("COMMIT"));
        m_inTransaction = false;
        if (tag != QLatin1String("COMMIT"))
            throw DbError(
                QStringLiteral("The server rolled the transaction back: a statement in it failed."));
        return;
    }
    execDirect(QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void TDbConnection::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    execDirect(QStringLiteral("ROLLBACK"));
}

void TDbConnection::execDirect(const QString& sql)
{
    if (m_pg) {
        const PgStatement statement = TranslateAccessSqlToPg(sql);
        if (statement.parameterNames.isEmpty()) {
            PgExecScript(m_pg, statement.sql);
            return;
        }
        QList<QVariant> values;
        for (const QString& name : statement.parameterNames) {
            if (!name.isEmpty())
                throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
            values << QVariant(Clock::now());
        }
        PgRun(m_pg, statement.sql, values);
        return;
    }
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("The database connection is not open."));
    QSqlQuery query(m_db);
    if (!query.exec(TranslateAccessSql(sql)))
        throw DbError(query.lastError().text());
}
