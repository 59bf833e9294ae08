#pragma once

#include <QStringList>

// The statements that create an empty database: tables, indexes and the
// housekeeping row. Text columns use the program's own collation, so that
// comparisons ignore letter case in every alphabet (see SqliteFunctions.h).
QStringList SchemaStatements();
