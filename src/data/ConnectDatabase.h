#pragma once

#include "data/DatabaseLocation.h"

#include <QString>

class TConfig;
class TDbConnection;
class Tdm1;

// The database file's name beside the program and its fixed password.
inline const QString kDatabaseFileName = QStringLiteral("kervala.mdb");
inline const QString kDatabasePassword = QStringLiteral("573960");

// What the settings [Connect] Engine and PgConnection ask for: the file
// search (engine "sqlite", the default) or the server database the
// connection string names. An unknown engine, a server without a connection
// string, a connection string libpq cannot read or one holding a password
// (it belongs in ~/.pgpass or pg_service.conf, never in config.ini) gives
// the reason in error.
struct EngineChoice {
    DbEngine engine = DbEngine::Sqlite;
    QString connection; // the server's connection string
    QString error;
};
EngineChoice ChooseEngine(const QString& engine, const QString& pgConnection);

// Connects the data module's connection where the settings say. On SQLite: finds the
// database file (beside the program, else at SerchDataBasePath), records it
// in DataBasePath, lets the compaction run when due and (re)opens the file.
// On the server: records the location in DataBasePath and (re)opens the
// server database; the server compacts by itself, so nothing runs here.
// Reports its own failures; returns whether the connection is open.
bool ConnectDatabase(Tdm1& dm, const TConfig& config, bool exclusive);

// Where the connection is open, for connections of other threads to the same
// database: the file, or the server database the settings name.
DatabaseLocation ConnectedLocation(const TDbConnection& connection, const TConfig& config);
