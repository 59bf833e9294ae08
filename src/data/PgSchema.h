#pragma once

#include <QString>
#include <QStringList>

class TDbConnection;

// The store's schema on a PostgreSQL server: the same tables, columns, keys
// and indexes as a database file. Identifiers are left unquoted, so the
// server keeps them in lower case; the program's statements name them in any
// case. Text columns use a collation that ignores letter case in every
// alphabet, as the file's own collation does.
QStringList PgSchemaStatements();

// Only the collation, tables and indexes, without the housekeeping row (a
// copied store brings its own) nor the substring search indexes (quicker
// built over the copied rows at once).
QStringList PgSchemaTableStatements();

// The tables, views and sequences the server database holds in schemas of
// its own (not the server's catalogue). An empty list means the database is
// empty, as createdb makes it.
QStringList ServerDatabaseRelations(TDbConnection& con);

// Drops what PgSchemaStatements made, so that a failed first install leaves
// the database empty again.
QStringList PgDropSchemaStatements();
