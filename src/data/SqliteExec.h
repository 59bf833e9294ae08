#pragma once

#include <QString>

struct sqlite3;

// Runs statements without parameters or rows on a file's own handle, for the
// maintenance work that goes past the query layer. Throws DbError with the
// engine's message.
void ExecSqlite(sqlite3* db, const QString& sql);
