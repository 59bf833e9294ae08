#pragma once

#include <QString>

#include <functional>

class TDbConnection;

// Writes a new database file: fill runs in one transaction on an empty file
// built under a temporary name, afterCommit (when given) then runs on the
// committed file, and only a finished file takes its name. Never overwrites
// an existing file; a failure leaves nothing behind. Returns an error text,
// empty on success.
QString BuildNewDatabaseFile(const QString& fileName, const std::function<void(TDbConnection&)>& fill,
                             const std::function<void(TDbConnection&)>& afterCommit = {});
