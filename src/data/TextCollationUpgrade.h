#pragma once

#include <QString>

struct sqlite3;

// Files made before the text collation had its own name declare their text
// columns COLLATE NOCASE. Renames that collation in the schema and rebuilds
// every index under the new name in one transaction, checked with the
// engine's integrity check before it commits; the rebuild also mends indexes
// that the stock sqlite3 tool reordered. Nothing to do returns true at once.
// On failure everything is rolled back and the error is returned in error.
bool UpgradeTextCollation(sqlite3* db, QString* error);

// Whether the schema still names NOCASE on a column or index.
bool NeedsTextCollationUpgrade(sqlite3* db);
