#pragma once

#include <QString>

#include <functional>

class TDbConnection;

// Writes a new database file: the tables, the housekeeping row, the default
// tool types and the administrator (login "admin", password "admin"), plus
// demoTools made-up tools and a dozen employees when asked. Never overwrites
// an existing file. Returns an error text, empty on success. afterFilling,
// when given, runs on the new file once its contents are committed and
// before it takes its name (the demo history of the movements); its
// transactions are not flushed one by one, the finished file is.
QString CreateDatabaseFile(const QString& fileName, int demoTools = 0,
                           const std::function<void(TDbConnection&)>& afterFilling = {});
