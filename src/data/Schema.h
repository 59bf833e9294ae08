#pragma once

#include <QStringList>

// The statements that create an empty database: tables, indexes and the
// housekeeping row. Text columns use NOCASE so that comparisons ignore
// letter case as the program expects.
QStringList SchemaStatements();
