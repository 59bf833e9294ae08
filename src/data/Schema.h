#pragma once

#include <QStringList>

// The statements that create an empty database file: tables, indexes and the
// housekeeping row. Text columns use the program's own collation, so that
// comparisons ignore letter case in every alphabet (see SqliteFunctions.h).
QStringList SchemaStatements();

// Only the tables and indexes, without the housekeeping row (a copied store
// brings its own).
QStringList SchemaTableStatements();
