#pragma once

#include <QStringList>

class TDbConnection;

// What the movements keep true for every tool: the workshop quantity is the
// sum of its issue rows, the regrinding quantity the sum of its regrinding
// rows, 0 <= new <= store quantity, nothing negative, and no movement row of
// a tool that does not exist. Returns one line per violation, empty when
// everything holds. Throws DbError when the database cannot be read.
QStringList CheckStockInvariants(TDbConnection& con);
