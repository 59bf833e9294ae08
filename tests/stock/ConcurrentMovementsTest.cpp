/*
 * Runs each stock movement from two workstations, here and there, on either store engine: there
 * writes first, then here writes using the quantities its dialog showed before. Each case names
 * both movements, says whether here must be refused with quantityMissing, and gives the tool's
 * quantities and row counts afterwards. CheckStockInvariants must report nothing after every run.
 * GuardTest adds a refusal that must roll back earlier writes, a tool deleted by the other
 * workstation, and a random run of all movement kinds alternating between the two connections.
 */
#include "TwoWorkstations.h"

#include "stock/StockActivity.h"
#include "stock/StockInvariants.h"

#include <functional>

// A dialog on one workstation shows quantities; another workstation moves
// the same tools; then the dialog writes what its checks allowed for the
// quantities it showed. What the store no longer holds is refused as a
// whole with the missing-quantity outcome; everything else is written once.

namespace
{

using namespace StoreRows;

// Every case starts from a tool {5 in store, 3 new} with an issue row of 3
// and a regrinding row of 2.
struct Rows {
    // Ids filled in by the test body before any movement runs; the case lambdas only read them.
    int tool = 0;
    int issueRow = 0;
    int regrindingRow = 0;
};
using Movement = std::function<MovementResult(TDbConnection&, const Rows&)>;

// quantity counts every tool issued, new ones included, and newQuantity is how many of them come
// from the new stock: issue(4, 3) on {5, 3} takes store to 1 and new to 0.
MovementResult issue(TDbConnection& con, const Rows& r, int quantity, int newQuantity)
{
    return IssueTools(con, {r.tool, 7, 1, QString(), QString(), quantity, newQuantity});
}

// shownIssued is the issue row's quantity as the dialog showed it, and quantity is how many go
// back to target; a row returned in full disappears, which is why ReturnOfARowClosedThere ends
// with zero issue rows.
MovementResult giveBack(TDbConnection& con, const Rows& r, int shownIssued, int quantity, ReturnTarget target)
{
    return ReturnIssuedTools(con, {r.issueRow, r.tool, 7, 1, shownIssued, quantity, 0, target});
}

MovementResult backFromRegrinding(TDbConnection& con, const Rows& r, int shown, int quantity,
                                  RegrindingTarget target)
{
    // shown is the regrinding row's quantity as the dialog saw it; returning all of it removes the
    // row, as the zero regrinding rows after RegrindingReturnOfARowClosedThere show.
    return ReturnFromRegrinding(con, {r.regrindingRow, r.tool, 1, shown, quantity, target});
}

struct ConcurrentCase {
    const char* name;
    Movement there;
    Movement here; // passes the dialog's checks against {5, 3}, issue row 3, regrinding row 2
    // refused means here must fail with quantityMissing and write nothing; after lists the store,
    // new, workshop, regrinding and scrap quantities in that order.
    bool refused;
    ToolQuantities after;
    int issueRows, regrindingRows, scrapRows;
};

class ConcurrentMovementTest : public TwoWorkstationsTest,
                               public ::testing::WithParamInterface<std::tuple<StoreEngine, ConcurrentCase>>
{
protected:
    // The engine comes from the first tuple element, so each case runs once per engine.
    StoreEngine engine() const override { return std::get<0>(GetParam()); }
};

// In ReturnOfPartOfARowReducedThere, there scraps 2 of the issue row's 3, leaving 1, so here's
// return of 2 is refused and the row, the scrap row and the quantities {5, 3, 1, 2, 2} stay as
// there left them.
TEST_P(ConcurrentMovementTest, WritesOnceOrRefusesAsAWhole)
{
    const ConcurrentCase& c = std::get<1>(GetParam());
    Rows rows;
    rows.tool = addTool(here, {5, 3, 0, 0, 0});
    rows.issueRow = addIssueRow(here, rows.tool, 3);
    rows.regrindingRow = addRegrindingRow(here, rows.tool, 2);

    const MovementResult first = c.there(there, rows);
    // There must succeed, otherwise the outcome here would test nothing.
    ASSERT_TRUE(first) << first.error.toStdString();
    const MovementResult second = c.here(here, rows);
    EXPECT_EQ(second.ok, !c.refused) << second.error.toStdString();
    EXPECT_EQ(second.quantityMissing, c.refused);
    // Neither a success nor a refusal may leave a transaction open on here.
    EXPECT_FALSE(here.inTransaction());

    EXPECT_EQ(quantities(here, rows.tool), c.after);
    EXPECT_EQ(count(here, QStringLiteral("tools_vidano")), c.issueRows);
    EXPECT_EQ(count(here, QStringLiteral("tools_peretochka")), c.regrindingRows);
    EXPECT_EQ(count(here, QStringLiteral("tools_spisano")), c.scrapRows);
    EXPECT_EQ(CheckStockInvariants(here), QStringList());
}

// The rows of 3 and 2 give the tool a workshop quantity of 3 and a regrinding quantity of 2. In
// the first case there issues 4, 3 of them new, leaving store 1, new 0 and workshop 7, so here's
// issue of 2 is refused. In the second, there takes 2 new, leaving new 1, so here's 2 new are
// refused although the store still holds 3.
const ConcurrentCase kCases[] = {
    {"IssueOfToolsIssuedThere",
     [](auto& con, const Rows& r) { return issue(con, r, 4, 3); },
     [](auto& con, const Rows& r) { return issue(con, r, 2, 0); },
     true,
     {1, 0, 7, 2, 0},
     2,
     1,
     0},
    {"IssueOfNewToolsIssuedThere",
     [](auto& con, const Rows& r) { return issue(con, r, 2, 2); },
     [](auto& con, const Rows& r) { return issue(con, r, 2, 2); },
     true,
     {3, 1, 5, 2, 0},
     2,
     1,
     0},
    {"IssueOfWhatIsLeftIsWrittenToo",
     [](auto& con, const Rows& r) { return issue(con, r, 1, 0); },
     [](auto& con, const Rows& r) { return issue(con, r, 1, 0); },
     false,
     {3, 3, 5, 2, 0},
     3,
     1,
     0},
    {"ReturnOfARowClosedThere",
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 3, ReturnTarget::Store); },
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 2, ReturnTarget::Regrinding); },
     true,
     {8, 3, 0, 2, 0},
     0,
     1,
     0},
    {"TheSameRowReturnedTwice",
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 3, ReturnTarget::Store); },
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 3, ReturnTarget::Store); },
     true,
     {8, 3, 0, 2, 0},
     0,
     1,
     0},
    {"ReturnOfAllOfARowReducedThere",
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 1, ReturnTarget::Store); },
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 3, ReturnTarget::Scrap); },
     true,
     {6, 3, 2, 2, 0},
     1,
     1,
     0},
    {"ReturnOfPartOfARowReducedThere",
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 2, ReturnTarget::Scrap); },
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 2, ReturnTarget::Store); },
     true,
     {5, 3, 1, 2, 2},
     1,
     1,
     1},
    {"ReturnOfWhatIsLeftIsWrittenToo",
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 1, ReturnTarget::Store); },
     [](auto& con, const Rows& r) { return giveBack(con, r, 3, 1, ReturnTarget::Scrap); },
     false,
     {6, 3, 1, 2, 1},
     1,
     1,
     1},
    {"RegrindingReturnOfARowClosedThere",
     [](auto& con, const Rows& r) { return backFromRegrinding(con, r, 2, 2, RegrindingTarget::Store); },
     [](auto& con, const Rows& r) { return backFromRegrinding(con, r, 2, 1, RegrindingTarget::Scrap); },
     true,
     {7, 3, 3, 0, 0},
     1,
     0,
     0},
    {"RegrindingReturnOfAllOfARowReducedThere",
     [](auto& con, const Rows& r) { return backFromRegrinding(con, r, 2, 1, RegrindingTarget::Scrap); },
     [](auto& con, const Rows& r) { return backFromRegrinding(con, r, 2, 2, RegrindingTarget::Store); },
     true,
     {5, 3, 3, 1, 1},
     1,
     1,
     1},
};

// Combine runs all ten cases on both engines, twenty tests named by engine and case.
INSTANTIATE_TEST_SUITE_P(Cases, ConcurrentMovementTest,
                         ::testing::Combine(::testing::Values(StoreEngine::Sqlite, StoreEngine::Server),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return EngineText(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

class GuardTest : public TwoWorkstationsTest, public ::testing::WithParamInterface<StoreEngine>
{
protected:
    StoreEngine engine() const override { return GetParam(); }
};

// The issue row is reduced first; when the tool then refuses (its workshop
// quantity no longer covers the return), the row's change is rolled back too.
TEST_P(GuardTest, ALaterRefusalRollsTheEarlierWritesBack)
{
    const int tool = addTool(here, {0, 0, 0, 0, 0});
    const int row = addIssueRow(here, tool, 3);
    // The issue row raised the workshop quantity from 0 to 3; there lowers it to 1, so returning 2
    // to store passes the row's check but not the tool's, and the row keeps its 3.
    exec(there, QStringLiteral("UPDATE tools_sklad SET KolvoVCehu=1 WHERE ToolId=%1").arg(tool));
    const MovementResult result = ReturnIssuedTools(here, {row, tool, 7, 1, 3, 2, 0, ReturnTarget::Store});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.quantityMissing);
    EXPECT_EQ(scalar(here, QStringLiteral("SELECT KolvoVidano FROM tools_vidano")).toInt(), 3);
    EXPECT_EQ(quantities(here, tool), (ToolQuantities{0, 0, 1, 0, 0}));
    EXPECT_FALSE(here.inTransaction());
}

// A tool deleted elsewhere is reported as gone, not as a missing quantity.
TEST_P(GuardTest, AToolThatIsGoneIsNoMissingQuantity)
{
    const int tool = addTool(here, {5, 0, 0, 0, 0});
    exec(there, QStringLiteral("DELETE FROM tools_sklad WHERE ToolId=%1").arg(tool));
    // Issuing 1 of the deleted tool fails with its own message and writes no issue row.
    const MovementResult result = IssueTools(here, {tool, 7, 1, QString(), QString(), 1, 0});
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.quantityMissing);
    EXPECT_EQ(result.error, QStringLiteral("The tool no longer exists."));
    EXPECT_EQ(count(here, QStringLiteral("tools_vidano")), 0);
}

// Every kind of movement, written by the same functions on either engine;
// after each one every tool still agrees with its movement rows.
TEST_P(GuardTest, RandomMovementsKeepTheQuantitiesInStep)
{
    for (int i = 0; i < 8; ++i)
        addTool(here, {i % 4, i % 3 == 0 ? i % 4 : 0, 0, 0, 0}, QStringLiteral("Сверло %1").arg(i));
    // A fixed seed makes every run draw the same sequence of movements.
    std::mt19937 random(20261213);
    int written[4] = {0, 0, 0, 0};
    for (int step = 0; step < 200; ++step) {
        // Odd steps run on here and even steps on there, so the two connections interleave; every
        // movement must succeed, though it may write nothing.
        const ActivityStep done = RunRandomMovement(step % 2 ? here : there, random, {1}, 1);
        ASSERT_TRUE(done.result.ok) << step << ": " << done.result.error.toStdString();
        if (done.written)
            ++written[int(done.kind)];
        // Invariants are read through here after every step, including the steps written by there.
        ASSERT_EQ(CheckStockInvariants(here), QStringList()) << "after step " << step;
    }
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(written[kind], 3) << "movement kind " << kind << " hardly ran";
}

INSTANTIATE_TEST_SUITE_P(Engines, GuardTest, ::testing::Values(StoreEngine::Sqlite, StoreEngine::Server),
                         [](const auto& info) { return EngineText(info.param); });

} // namespace
