#pragma once

#include <QString>

#include <functional>

struct DatabaseLocation;

// Reports how far copying a table has come: the rows done and the rows in all.
using CopyProgress = std::function<void(const QString& table, qint64 done, qint64 total)>;

// Copies a store to another place, either engine to either engine: every
// table and row with its key, the housekeeping row and the numbering of the
// keys. The target gets the store's schema and the rows in one transaction,
// so it ends with the whole store or stays as it was. A file target must not
// exist yet (it is created); a server target must be an empty database (as
// createdb makes it). The source is read in one consistent snapshot and is
// never changed. A source with tables or columns that are not part of a
// store is refused rather than copied without them. Returns an error text,
// empty on success.
QString CopyDatabase(const DatabaseLocation& from, const DatabaseLocation& to,
                     const CopyProgress& progress = {});
