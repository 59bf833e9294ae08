#pragma once

class TConfig;
class Tdm1;

// Marks tools archived that have lain idle (nothing in the store, nothing in
// the workshop) for DaysMoveToolInArhiv days; runs at most once per 31 days,
// as recorded in the service row. Reports its own failures.
void MoveOldToolsToArchive(Tdm1& dm, const TConfig& config);
