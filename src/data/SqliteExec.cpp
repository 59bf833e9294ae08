/*
 * Runs SQL through sqlite3_exec and turns a failure into a DbError with the engine's message,
 * after freeing SQLite's buffer.
 */
#include "data/SqliteExec.h"

#include "data/DbError.h"

#include <sqlite3.h>

void ExecSqlite(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DbError(text);
    }
}
