#pragma once

#include <QString>

enum class DbEngine { Sqlite, PostgreSql };

// Where a store lives: a database file, or a database on a PostgreSQL server.
struct DatabaseLocation {
    DbEngine engine = DbEngine::Sqlite;
    QString target; // the file's path, or a libpq connection string / "service=NAME"
};

// "postgresql:service=kervala" or "postgresql:host=... dbname=..." names a
// server database (so does a "postgresql://" URI); anything else is a file path.
DatabaseLocation ParseDatabaseLocation(const QString& text);
// The inverse of ParseDatabaseLocation.
QString DatabaseLocationText(const DatabaseLocation& location);
