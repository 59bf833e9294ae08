#pragma once

#include <QString>
#include <QStringList>

struct pg_conn;

// Substring search on the server through trigram indexes (pg_trgm). A
// citext column's own ILIKE is not served by a trigram index, so a LIKE on an
// indexed column is read as "column::text ILIKE pattern": the cast keeps the
// column's collation, so letters fold in every alphabet exactly as before,
// and the index over the same expression answers it.

// The columns with such an index, as "table.column" in lower case.
const QStringList& PgTrigramColumns();
// Whether operand (as a statement names it) is one of those columns.
bool IsPgTrigramColumn(QStringView operand);

// The extension and the indexes; safe to run again.
QStringList PgSearchIndexStatements();

// A store made before the indexes gets them on its first connection. The
// program works without them (substring searches are only slower), so a
// role that may not make them goes on, and the reason is logged.
void EnsurePgSearchIndex(pg_conn* connection);
