#pragma once

#include <QString>

// The database file's name beside the program and its fixed password.
inline const QString kDatabaseFileName = QStringLiteral("kervala.mdb");
inline const QString kDatabasePassword = QStringLiteral("573960");

// Finds the database file (beside the program, else at SerchDataBasePath),
// records it in DataBasePath and (re)opens dm1's connection. Reports its own
// failures; returns whether the connection is open on the file.
bool ConnectDatabase(bool exclusive);
