#pragma once

#include <QString>

// The directory the program treats as its own (config, Err.log, the database
// beside it). It is the executable's folder unless the program is told
// otherwise (tests and the --dir option run in other folders).
// Always ends with '/'.
QString ProgramDir();
void SetProgramDir(const QString& dir);
