#pragma once

#include <QString>

#include <functional>

class TDbConnection;
struct DatabaseLocation;

// Writes a new database file: the tables, the housekeeping row, the default
// tool types and the administrator (login "admin", password "admin"), plus
// demoTools made-up tools and a dozen employees when asked. Never overwrites
// an existing file. Returns an error text, empty on success. afterFilling,
// when given, runs on the new file once its contents are committed and
// before it takes its name (the demo history of the movements); its
// transactions are not flushed one by one, the finished file is.
QString CreateDatabaseFile(const QString& fileName, int demoTools = 0,
                           const std::function<void(TDbConnection&)>& afterFilling = {});

// The same store on a server database, which must be empty (as createdb
// makes it): everything up to the demo data in one transaction, then
// afterFilling. Nothing is left behind when any step fails. Returns an error
// text, empty on success.
QString CreateServerDatabase(const QString& connectionString, int demoTools = 0,
                             const std::function<void(TDbConnection&)>& afterFilling = {});

// Either of the two, by the location's engine.
QString CreateDatabase(const DatabaseLocation& location, int demoTools = 0,
                       const std::function<void(TDbConnection&)>& afterFilling = {});
