#include "stock/DemoHistory.h"

#include "core/Clock.h"
#include "data/DbError.h"
#include "data/DbQuery.h"
#include "stock/Levels.h"
#include "stock/PurchaseList.h"
#include "stock/StockActivity.h"

#include <algorithm>

namespace
{

std::vector<int> employeesWithStatus(TDbConnection& con, int status)
{
    std::vector<int> ids;
    TDbQuery query(&con);
    query.setSql(QStringLiteral("SELECT UserId FROM sotrudniki WHERE UStatusId=:pStatus AND UShow=TRUE"));
    query.setInteger(QStringLiteral("pStatus"), status);
    query.open();
    for (; !query.eof(); query.next())
        ids.push_back(int(query.asInteger(QStringLiteral("UserId"))));
    return ids;
}

// Levels from the presets on every ninth tool, as a storekeeper sets them.
void setSomeLevels(TDbConnection& con, int toolCount)
{
    const QStringList presets = BuiltInLevelPresets();
    // Tools 1, 10, 19 and so on; the preset is chosen by the tool id modulo the number of presets.
    for (int toolId = 1; toolId <= toolCount; toolId += 9)
        SaveLevels(con, toolId, presets[toolId % presets.size()]);
}

} // namespace

// Fills a demo database with movement history spread over ninety days, then sets levels on some
// tools and builds the purchase list. Employees with status 0 form the worker pool, and those with
// status 1 take turns as storekeeper.
void AddDemoHistory(TDbConnection& con, int toolCount)
{
    std::vector<int> workers = employeesWithStatus(con, 0);
    std::vector<int> storekeepers = employeesWithStatus(con, 1);
    // Without at least one employee in each group no movement can be made, so nothing is added.
    if (workers.empty() || storekeepers.empty())
        return;
    // A fixed seed makes every run produce the same history.
    std::mt19937 random(1212);
    // Two steps per tool, kept between 40 and 2000. For example, 10 tools give 40 steps and 1500
    // tools give 2000.
    const int steps = std::clamp(toolCount * 2, 40, 2000);
    const QDateTime end = Clock::now();
    const qint64 span = 90LL * 24 * 3600;
    for (int step = 0; step < steps; ++step) {
        // The clock is fixed at evenly spaced moments. Step 0 falls ninety days back, and the last
        // step falls just before now.
        Clock::setFixed(end.addSecs(-span + span * step / steps));
        const int storekeeper = storekeepers[size_t(step) % storekeepers.size()];
        const ActivityStep done = RunRandomMovement(con, random, workers, storekeeper);
        if (!done.result.ok) {
            // The clock is reset before throwing so that later code sees real time.
            Clock::reset();
            throw DbError(done.result.error);
        }
    }
    Clock::reset();
    setSomeLevels(con, toolCount);
    // The purchase page shows what those levels ask for.
    GeneratePurchaseList(con, false);
}
