#pragma once

#include "stock/StockMovements.h"

#include <QString>

#include <random>
#include <vector>

class TDbConnection;

// A storekeeper's day made up: random receipts, issues, returns to the
// three targets and returns from regrinding, each checked as the dialogs
// check it and written through the same movement functions. Used for demo
// stores, the random movement test and the crash test.

enum class ActivityKind { Receipt, Issue, Return, RegrindingReturn, None };

struct ActivityStep {
    ActivityKind kind = ActivityKind::None;
    int toolId = 0;
    bool written = false; // false also when the checks refused the made-up input
    MovementResult result;
    int received = 0; // the tools a written receipt brought into the store
};

// Runs one random movement on a random tool or row. employees are the ids
// that receive tools; storekeeperId records the movements.
ActivityStep RunRandomMovement(TDbConnection& con, std::mt19937& random, const std::vector<int>& employees,
                               int storekeeperId);
