#pragma once

class TDbConnection;

// Adds made-up but plausible tools (spread over the default types, with
// parameters, places, quantities, some stock levels, codes and issues) and a
// dozen employees, for trying the program and for benchmarks. Runs inside
// the caller's transaction.
void InsertDemoData(TDbConnection& con, int toolCount);
