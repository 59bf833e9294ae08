#pragma once

#include <QString>

// Writes a new database file: the tables, the housekeeping row, the default
// tool types and the administrator (login "admin", password "admin"), plus
// demoTools made-up tools and a dozen employees when asked. Never overwrites
// an existing file. Returns an error text, empty on success.
QString CreateDatabaseFile(const QString& fileName, int demoTools = 0);
