/*
 * Stress test that runs 400 random movements on a store of 12 tools and checks the stock
 * invariants after every step. A second test breaks two tools on purpose and checks that each
 * violation names its tool.
 */
#include "StockFixture.h"

#include "stock/StockActivity.h"
#include "stock/StockInvariants.h"

namespace
{

// Hundreds of movements of every kind on a real file; after each one every
// tool still agrees with its movement rows.
TEST_F(StockTest, RandomMovementsKeepTheQuantitiesInStep)
{
    for (int i = 0; i < 12; ++i)
        addTool({i % 4, i % 3 == 0 ? i % 4 : 0, 0, 0, 0}, QStringLiteral("Сверло %1").arg(i));
    // A fixed seed makes every run take the same sequence of movements.
    std::mt19937 random(20261212);
    int written[4] = {0, 0, 0, 0};
    for (int step = 0; step < 400; ++step) {
        const ActivityStep done = RunRandomMovement(con(), random, {2, 3, 4}, 1);
        ASSERT_TRUE(done.result.ok) << step << ": " << done.result.error.toStdString();
        if (done.written)
            ++written[int(done.kind)];
        ASSERT_EQ(CheckStockInvariants(con()), QStringList()) << "after step " << step;
    }
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(written[kind], 10) << "movement kind " << kind << " hardly ran";
    EXPECT_GT(count(QStringLiteral("tools_spisano")), 0);
}

TEST_F(StockTest, InvariantsNameTheToolsOutOfStep)
{
    // KolvoNew 2 above Kolvo 1 gives the "new" violation. The other tool's workshop count is
    // forced down to 1 against an issue row of 2, which gives the "workshop" violation.
    const int tool = addTool({1, 2, 0, 0, 0});
    const int other = addTool({3, 0, 0, 0, 0});
    addIssueRow(other, 2);
    exec(QStringLiteral("UPDATE tools_sklad SET KolvoVCehu=1 WHERE ToolId=%1").arg(other));
    const QStringList violations = CheckStockInvariants(con());
    ASSERT_EQ(violations.size(), 2) << violations.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(violations.filter(QStringLiteral("workshop")).first().endsWith(QString::number(other)));
    EXPECT_TRUE(violations.filter(QStringLiteral("new")).first().endsWith(QString::number(tool)));
}

} // namespace
