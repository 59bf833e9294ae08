/*
 * Parameterised tests that run each stock check and, only when it passes, the matching movement on
 * a fresh database, then compare the tool's five quantity columns and the movement tables with the
 * case's expected state. Each case struct carries the starting quantities, the dialog's inputs,
 * the expected CheckOutcome and the state afterwards. Receipts, issues, returns of issued tools
 * and returns from regrinding each get a fixture subclass and a table of cases named by their
 * first field. Separate tests cover a missing tool, the set mode, rollback when inserts fail, and
 * a second return of a row already closed.
 */
#include "StockFixture.h"

#include "stock/MovementChecks.h"
#include "stock/StockInvariants.h"

// Each case runs the dialog's checks and, when they pass, its movement, as
// the dialogs do; then the tool's columns and the movement rows are compared.

namespace
{

// One receipt: the tool's start and after quantities are in the order Kolvo, KolvoNew, KolvoVCehu,
// KolvoVPeretochke, KolvoVSpisano.
struct ReceiptCase {
    const char* name;
    ToolQuantities start;
    int quantity;
    int newQuantity;
    CheckOutcome outcome;
    ToolQuantities after;
};

class ReceiptTest : public StockTest, public ::testing::WithParamInterface<ReceiptCase>
{
};

TEST_P(ReceiptTest, AddsOrRefuses)
{
    const ReceiptCase& c = GetParam();
    const int tool = addTool(c.start);
    // The movement is given check.quantity and check.newQuantity, not the case's inputs: in
    // "OnlyNew" a quantity of 0 with 3 new still adds 3 to both Kolvo and KolvoNew, going from {1,
    // 0} to {4, 3}.
    const CheckResult check = CheckReceipt(c.quantity, c.newQuantity);
    EXPECT_EQ(check.outcome, c.outcome);
    if (check.ok()) {
        ASSERT_TRUE(ReceiveTools(con(), tool, check.quantity, check.newQuantity));
    }
    // A refused case expects its start quantities unchanged, because no movement ran.
    EXPECT_EQ(quantities(tool), c.after);
    // Every receipt makes the tool active again and stamps it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Arhiv FROM tools_sklad")).toInt(), check.ok() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptTest,
    ::testing::Values(
        ReceiptCase{"OnlyNew", {1, 0, 0, 0, 0}, 0, 3, CheckOutcome::Ok, {4, 3, 0, 0, 0}},
        ReceiptCase{"FiveOfWhichThreeNew", {1, 1, 2, 0, 0}, 5, 3, CheckOutcome::Ok, {6, 4, 2, 0, 0}},
        ReceiptCase{
            "QuantityBelowNew", {1, 0, 0, 0, 0}, 2, 3, CheckOutcome::QuantityBelowNew, {1, 0, 0, 0, 0}},
        ReceiptCase{"Nothing", {1, 0, 0, 0, 0}, 0, 0, CheckOutcome::NoQuantity, {1, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockTest, SetModeOverwritesAllFiveAndStampsTheTool)
{
    // Every column starts non-zero, so each one of the five must really be overwritten to reach
    // {4, 1, 0, 0, 0}.
    const int tool = addTool({9, 9, 5, 4, 3});
    ASSERT_TRUE(SetToolQuantities(con(), tool, {4, 1, 0, 0, 0}));
    EXPECT_EQ(quantities(tool), (ToolQuantities{4, 1, 0, 0, 0}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Arhiv FROM tools_sklad")).toInt(), 0);
    // addTool stamps DateLastUse as 2020-01-01 00:00:00, so any other value shows the movement
    // wrote a new stamp.
    EXPECT_NE(scalar(QStringLiteral("SELECT DateLastUse FROM tools_sklad")).toString(),
              QStringLiteral("2020-01-01 00:00:00"));
}

TEST_F(StockTest, AReceiptForAToolThatIsGoneReportsAFailure)
{
    // No tool with id 999 was added. The result converts to false and carries an error text, and
    // nothing is thrown.
    const MovementResult result = ReceiveTools(con(), 999, 1, 0);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.isEmpty());
}

struct IssueCase {
    const char* name;
    // Whether an employee is chosen. "NoEmployeeComesFirst" asks for 9 of 2 yet gets NoEmployee
    // rather than NotInStore, so this is checked before the quantities.
    bool employee;
    int kolvo, kolvoNew; // in store
    int quantity, newQuantity;
    CheckOutcome outcome;
    int adjustedNew; // the new count the adjustment proposes
    ToolQuantities after;
};

class IssueTest : public StockTest, public ::testing::WithParamInterface<IssueCase>
{
};

TEST_P(IssueTest, IssuesOrRefuses)
{
    const IssueCase& c = GetParam();
    const int tool = addTool({c.kolvo, c.kolvoNew, 0, 0, 0});
    const CheckResult check = CheckIssue(c.employee, c.kolvo, c.kolvoNew, c.quantity, c.newQuantity);
    EXPECT_EQ(check.outcome, c.outcome);
    // Worked case: 5 in store of which 4 are new leaves 1 that is not new. Issuing 3 with 0 new
    // therefore needs 3 - 1 = 2 new, which is the proposed count. NewAdjusted does not count as
    // ok, so nothing is written.
    if (check.outcome == CheckOutcome::NewAdjusted) {
        EXPECT_EQ(check.newQuantity, c.adjustedNew);
    }
    if (check.ok()) {
        // The work place is padded with spaces, and the read-back expects it trimmed. Operator 7
        // and storekeeper 1 come back as "7/1".
        ASSERT_TRUE(IssueTools(con(), {tool, 7, 1, QStringLiteral(" Участок 5 "), QString(), check.quantity,
                                       check.newQuantity}));
    }
    EXPECT_EQ(quantities(tool), c.after);
    EXPECT_EQ(count(QStringLiteral("tools_vidano")), check.ok() ? 1 : 0);
    if (check.ok()) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT KolvoVidano FROM tools_vidano")).toInt(), check.quantity);
        EXPECT_EQ(scalar(QStringLiteral("SELECT WorkPlace FROM tools_vidano")).toString(),
                  QStringLiteral("Участок 5"));
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT OperatorId || '/' || KladovshikId FROM tools_vidano")).toString(),
            QStringLiteral("7/1"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IssueTest,
    ::testing::Values(
        IssueCase{
            "NewOutnumberTheRestAdjusts", true, 5, 4, 3, 0, CheckOutcome::NewAdjusted, 2, {5, 4, 0, 0, 0}},
        IssueCase{"AfterTheAdjustment", true, 5, 4, 3, 2, CheckOutcome::Ok, 0, {2, 2, 3, 0, 0}},
        IssueCase{"OnlyNew", true, 5, 4, 0, 2, CheckOutcome::Ok, 0, {3, 2, 2, 0, 0}},
        IssueCase{"MoreThanInStore", true, 2, 0, 3, 0, CheckOutcome::NotInStore, 0, {2, 0, 0, 0, 0}},
        IssueCase{"MoreNewThanThereAre", true, 5, 1, 0, 2, CheckOutcome::NotInStore, 0, {5, 1, 0, 0, 0}},
        IssueCase{"NoEmployeeComesFirst", false, 2, 0, 9, 0, CheckOutcome::NoEmployee, 0, {2, 0, 0, 0, 0}},
        IssueCase{"QuantityBelowNew", true, 5, 5, 1, 2, CheckOutcome::QuantityBelowNew, 0, {5, 5, 0, 0, 0}},
        IssueCase{"Nothing", true, 5, 5, 0, 0, CheckOutcome::NoQuantity, 0, {5, 5, 0, 0, 0}},
        IssueCase{"AllOfIt", true, 3, 3, 3, 3, CheckOutcome::Ok, 0, {0, 0, 3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReturnCase {
    const char* name;
    int quantity, newQuantity;
    ReturnTarget target;
    CheckOutcome outcome;
    // The issue row of 3 comes from addIssueRow, which also raises the workshop count from 0 to 3.
    ToolQuantities after; // from {4, 1} in store and an issue row of 3
    int issueRowLeft;     // 0: the row is gone
    int regrindingRows, scrapRows;
};

class ReturnTest : public StockTest, public ::testing::WithParamInterface<ReturnCase>
{
};

TEST_P(ReturnTest, ReturnsOrRefuses)
{
    const ReturnCase& c = GetParam();
    const int tool = addTool({4, 1, 0, 0, 0});
    const int row = addIssueRow(tool, 3, 7);
    // 3 is the issued count of the row. For example, "TwoToRegrinding" returns 2 of the 3, leaving
    // 1 on the row and 1 in the workshop, and moves 2 into KolvoVPeretochke.
    const CheckResult check = CheckReturn(3, c.quantity, c.newQuantity);
    EXPECT_EQ(check.outcome, c.outcome);
    if (check.ok()) {
        ASSERT_TRUE(
            ReturnIssuedTools(con(), {row, tool, 7, 2, 3, check.quantity, check.newQuantity, c.target}));
    }
    EXPECT_EQ(quantities(tool), c.after);
    // Once the row is deleted, scalar yields a null QVariant, whose toInt() is 0; that matches an
    // issueRowLeft of 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT KolvoVidano FROM tools_vidano")).toInt(), c.issueRowLeft);
    EXPECT_EQ(count(QStringLiteral("tools_vidano")), c.issueRowLeft ? 1 : 0);
    EXPECT_EQ(count(QStringLiteral("tools_peretochka")), c.regrindingRows);
    EXPECT_EQ(count(QStringLiteral("tools_spisano")), c.scrapRows);
    if (c.regrindingRows + c.scrapRows > 0) {
        // In every case at most one of the two counts is non-zero, so the chosen table holds
        // exactly the single row written.
        const QString table =
            c.regrindingRows ? QStringLiteral("tools_peretochka") : QStringLiteral("tools_spisano");
        EXPECT_EQ(scalar(QStringLiteral("SELECT OperatorId || '/' || KladovshikId FROM ") + table).toString(),
                  QStringLiteral("7/2"));
    }
    EXPECT_EQ(CheckStockInvariants(con()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnTest,
    ::testing::Values(
        ReturnCase{
            "AllToTheStoreOneNew", 3, 1, ReturnTarget::Store, CheckOutcome::Ok, {7, 2, 0, 0, 0}, 0, 0, 0},
        ReturnCase{
            "TwoToRegrinding", 2, 0, ReturnTarget::Regrinding, CheckOutcome::Ok, {4, 1, 1, 2, 0}, 1, 1, 0},
        ReturnCase{"OneToScrap", 1, 0, ReturnTarget::Scrap, CheckOutcome::Ok, {4, 1, 2, 0, 1}, 2, 0, 1},
        ReturnCase{
            "OnlyNewToTheStore", 0, 2, ReturnTarget::Store, CheckOutcome::Ok, {6, 3, 1, 0, 0}, 1, 0, 0},
        ReturnCase{"MoreThanIssued",
                   4,
                   0,
                   ReturnTarget::Store,
                   CheckOutcome::MoreThanIssued,
                   {4, 1, 3, 0, 0},
                   3,
                   0,
                   0},
        ReturnCase{"Nothing", 0, 0, ReturnTarget::Scrap, CheckOutcome::NoQuantity, {4, 1, 3, 0, 0}, 3, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct RegrindingCase {
    const char* name;
    int atRegrinding, quantity;
    RegrindingTarget target;
    CheckOutcome outcome;
    ToolQuantities after; // from {4, 1} in store
    int rowLeft;
    int scrapRows;
};

class RegrindingReturnTest : public StockTest, public ::testing::WithParamInterface<RegrindingCase>
{
};

TEST_P(RegrindingReturnTest, ReturnsOrRefuses)
{
    const RegrindingCase& c = GetParam();
    const int tool = addTool({4, 1, 0, 0, 0});
    // addRegrindingRow raises KolvoVPeretochke by atRegrinding, so the tool starts at {4, 1, 0,
    // atRegrinding, 0}.
    const int row = addRegrindingRow(tool, c.atRegrinding);
    const CheckResult check = CheckRegrindingReturn(c.atRegrinding, c.quantity);
    EXPECT_EQ(check.outcome, c.outcome);
    if (check.ok()) {
        // Storekeeper 5 is passed here and reappears in the middle of "1/5/n" in the scrap row.
        ASSERT_TRUE(ReturnFromRegrinding(con(), {row, tool, 5, c.atRegrinding, check.quantity, c.target}));
    }
    EXPECT_EQ(quantities(tool), c.after);
    // Returning everything deletes the regrinding row. A partial return leaves it with the
    // remaining count, as in "OneOfThreeToScrap", where 3 - 1 = 2.
    EXPECT_EQ(count(QStringLiteral("tools_peretochka")), c.rowLeft ? 1 : 0);
    if (c.rowLeft) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT KolvoPeretochka FROM tools_peretochka")).toInt(), c.rowLeft);
    }
    EXPECT_EQ(count(QStringLiteral("tools_spisano")), c.scrapRows);
    if (c.scrapRows) { // scrap from regrinding names the fixed operator 1
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT OperatorId || '/' || KladovshikId || '/' || KolvoSpisano FROM "
                                  "tools_spisano"))
                .toString(),
            QStringLiteral("1/5/%1").arg(c.quantity));
    }
    EXPECT_EQ(CheckStockInvariants(con()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegrindingReturnTest,
    ::testing::Values(
        RegrindingCase{
            "AllToTheStore", 2, 2, RegrindingTarget::Store, CheckOutcome::Ok, {6, 1, 0, 0, 0}, 0, 0},
        RegrindingCase{
            "OneOfThreeToScrap", 3, 1, RegrindingTarget::Scrap, CheckOutcome::Ok, {4, 1, 0, 2, 1}, 2, 1},
        RegrindingCase{"MoreThanAtRegrinding",
                       2,
                       3,
                       RegrindingTarget::Store,
                       CheckOutcome::MoreThanAtRegrinding,
                       {4, 1, 0, 2, 0},
                       2,
                       0},
        RegrindingCase{
            "Nothing", 2, 0, RegrindingTarget::Scrap, CheckOutcome::NoQuantity, {4, 1, 0, 2, 0}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A failing insert rolls the whole movement back: the store row, the issue
// row and the history stay as they were.
TEST_F(StockTest, AFailingInsertLeavesEverythingUnchanged)
{
    // The fixture rows are added before the triggers are created, so they exist. The tool then
    // holds {5, 2, 3, 2, 0}.
    const int tool = addTool({5, 2, 0, 0, 0});
    const int issueRow = addIssueRow(tool, 3);
    const int regrindingRow = addRegrindingRow(tool, 2);
    const ToolQuantities before = quantities(tool);
    failInsertsInto(QStringLiteral("tools_vidano"));
    failInsertsInto(QStringLiteral("tools_peretochka"));
    failInsertsInto(QStringLiteral("tools_spisano"));

    const MovementResult issue = IssueTools(con(), {tool, 7, 1, QString(), QString(), 2, 1});
    EXPECT_FALSE(issue);
    // The trigger's RAISE message reaches the result's error text unchanged.
    EXPECT_EQ(issue.error, QStringLiteral("injected failure"));
    for (ReturnTarget target : {ReturnTarget::Regrinding, ReturnTarget::Scrap})
        EXPECT_FALSE(ReturnIssuedTools(con(), {issueRow, tool, 7, 1, 3, 3, 0, target}));
    EXPECT_FALSE(ReturnFromRegrinding(con(), {regrindingRow, tool, 1, 2, 1, RegrindingTarget::Scrap}));

    EXPECT_EQ(quantities(tool), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT KolvoVidano FROM tools_vidano")).toInt(), 3);
    EXPECT_EQ(count(QStringLiteral("tools_vidano")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT KolvoPeretochka FROM tools_peretochka")).toInt(), 2);
    EXPECT_EQ(count(QStringLiteral("tools_spisano")), 0);
    // No transaction is left open after the failures.
    EXPECT_FALSE(con().inTransaction());
    // The connection is usable again afterwards.
    EXPECT_TRUE(ReturnIssuedTools(con(), {issueRow, tool, 7, 1, 3, 3, 0, ReturnTarget::Store}));
}

// A row that another return already closed is not closed twice.
TEST_F(StockTest, ReturningARowThatIsGoneWritesNothing)
{
    const int tool = addTool({0, 0, 0, 0, 0});
    const int row = addIssueRow(tool, 2);
    // The first return brings both tools back into the store, giving {2, 0, 0, 0, 0} and deleting
    // the row.
    ASSERT_TRUE(ReturnIssuedTools(con(), {row, tool, 7, 1, 2, 2, 0, ReturnTarget::Store}));
    const MovementResult again =
        ReturnIssuedTools(con(), {row, tool, 7, 1, 2, 2, 0, ReturnTarget::Regrinding});
    EXPECT_FALSE(again);
    EXPECT_EQ(quantities(tool), (ToolQuantities{2, 0, 0, 0, 0}));
    EXPECT_EQ(count(QStringLiteral("tools_peretochka")), 0);
}

} // namespace
