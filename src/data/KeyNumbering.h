#pragma once

#include <QtGlobal>

class TDbConnection;
struct StoreTable;

// Where the engine's numbering of a table's integer key stands. A store
// moved to another engine keeps its numbers and goes on numbering after the
// highest one it ever gave, so an id of a deleted row is not given again.

// The highest key the table has given: its highest row, or a higher number
// given to a row deleted since. 0 for an empty table that never gave one.
qint64 HighestGivenKey(TDbConnection& con, const StoreTable& table);

// Makes the table's next key follow highest (and every key present).
void ContinueKeyNumbering(TDbConnection& con, const StoreTable& table, qint64 highest);

// After rows were written with their keys on the server: every table's next
// key follows the highest present.
void ContinueAllKeyNumbering(TDbConnection& con);
