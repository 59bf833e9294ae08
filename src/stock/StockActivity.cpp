/*
 * Generates random stock movements: one of four kinds is drawn, a random existing row is picked,
 * and random quantities go through the same check functions as the dialogs. Only input that passes
 * is written, through the movement functions of StockMovements. Every random value comes from the
 * caller's generator. A helper returns a default step of kind None when there is nothing to act
 * on. It returns a step with written false when the check refuses the input or the write fails.
 */
#include "stock/StockActivity.h"

#include "data/DbQuery.h"
#include "stock/MovementChecks.h"

namespace
{

// Both bounds are inclusive, so between(random, 0, 9) yields one of ten values.
int between(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A random row of the table: the first at or after a random key, so gaps
// left by deleted rows do not matter.
bool pickRow(TDbQuery& query, std::mt19937& random, const QString& table, const QString& key,
             const QString& columns)
{
    query.setSql(QStringLiteral("SELECT MIN(%1) AS Lo, MAX(%1) AS Hi FROM %2").arg(key, table));
    query.open();
    // MIN over an empty table still gives one row with a null Lo, so the null test is what detects
    // an empty table.
    if (query.isEmpty() || query.isNull(QStringLiteral("Lo")))
        return false;
    // Hi is itself a key, so the second query finds a row unless rows were deleted in the
    // meantime. A row that follows a gap in the keys is taken for every key in that gap.
    const int pick = between(random, int(query.asInteger(QStringLiteral("Lo"))),
                             int(query.asInteger(QStringLiteral("Hi"))));
    query.setSql(
        QStringLiteral("SELECT TOP 1 %1 FROM %2 WHERE %3>=:pKey ORDER BY %3").arg(columns, table, key));
    query.setInteger(QStringLiteral("pKey"), pick);
    query.open();
    return !query.isEmpty();
}

int integer(const TDbQuery& query, const char* field)
{
    return int(query.asInteger(QLatin1String(field)));
}

ActivityStep receipt(TDbConnection& con, std::mt19937& random)
{
    TDbQuery tool(&con);
    if (!pickRow(tool, random, QStringLiteral("tools_sklad"), QStringLiteral("ToolId"),
                 QStringLiteral("ToolId")))
        return {};
    ActivityStep step{ActivityKind::Receipt, integer(tool, "ToolId"), false, {}, 0};
    // The new count is drawn up to one above the quantity, e.g. quantity 3 with new count 4, and a
    // quantity of 0 can come with new tools. These inputs reach CheckReceipt along with ordinary
    // ones.
    const int quantity = between(random, 0, 12);
    const CheckResult check = CheckReceipt(quantity, between(random, 0, quantity + 1));
    if (check.ok()) {
        step.result = ReceiveTools(con, step.toolId, check.quantity, check.newQuantity);
        step.written = step.result.ok;
        // The received count is the checked quantity, which is what was written, not the drawn
        // one.
        step.received = step.written ? check.quantity : 0;
    }
    return step;
}

ActivityStep issue(TDbConnection& con, std::mt19937& random, const std::vector<int>& employees,
                   int storekeeper)
{
    TDbQuery tool(&con);
    if (employees.empty() || !pickRow(tool, random, QStringLiteral("tools_sklad"), QStringLiteral("ToolId"),
                                      QStringLiteral("ToolId, Kolvo, KolvoNew")))
        return {};
    ActivityStep step{ActivityKind::Issue, integer(tool, "ToolId"), false, {}, 0};
    const int inStore = integer(tool, "Kolvo");
    const int newInStore = integer(tool, "KolvoNew");
    // The quantity can reach one more than the store holds, capped at 5: inStore 2 draws 0 to 3.
    // Asking for more than is there is therefore part of the mix.
    const int quantity = between(random, 0, std::min(inStore, 4) + 1);
    CheckResult check = CheckIssue(true, inStore, newInStore, quantity, between(random, 0, quantity));
    if (check.outcome == CheckOutcome::NewAdjusted) // the storekeeper presses "Выдать" again
        check = CheckIssue(true, inStore, newInStore, check.quantity, check.newQuantity);
    // A refused issue still reports its kind and tool, with written left false.
    if (!check.ok())
        return step;
    // The empty last entries give issues with no work place or part. between(random, 0, 4) reaches
    // all five entries.
    static const char* const places[] = {"Участок 1", "Участок 2", "Станок DMU 50", "Станок 16К20", ""};
    static const char* const parts[] = {"Вал 45-01", "Корпус 12", "Фланец", "Шестерня z=32", ""};
    // employees was checked to be non-empty above, so the drawn index 0 to size-1 is valid.
    const IssueValues values{step.toolId,
                             employees[size_t(between(random, 0, int(employees.size()) - 1))],
                             storekeeper,
                             QString::fromUtf8(places[between(random, 0, 4)]),
                             QString::fromUtf8(parts[between(random, 0, 4)]),
                             check.quantity,
                             check.newQuantity};
    step.result = IssueTools(con, values);
    step.written = step.result.ok;
    return step;
}

ActivityStep returnIssued(TDbConnection& con, std::mt19937& random, int storekeeper)
{
    TDbQuery row(&con);
    if (!pickRow(row, random, QStringLiteral("tools_vidano"), QStringLiteral("VidanoId"),
                 QStringLiteral("VidanoId, ToolId, OperatorId, KolvoVidano")))
        return {};
    ActivityStep step{ActivityKind::Return, integer(row, "ToolId"), false, {}, 0};
    const int issued = integer(row, "KolvoVidano");
    // Mostly back to the store, now and then to regrinding or scrap.
    const int roll = between(random, 0, 9);
    // Rolls 0 to 5 go to the store, 6 to 8 to regrinding and 9 to scrap, that is 60, 30 and 10
    // percent.
    const ReturnTarget target = roll < 6   ? ReturnTarget::Store
                                : roll < 9 ? ReturnTarget::Regrinding
                                           : ReturnTarget::Scrap;
    // The quantity can equal issued, which returns the whole row and deletes it.
    const int quantity = between(random, 1, issued);
    // Only returns to the store bring new tools, at most half the quantity rounded down. For
    // example, quantity 5 draws 0 to 5 and halves it to 0 to 2.
    const int newQuantity = target == ReturnTarget::Store ? between(random, 0, quantity) / 2 : 0;
    const CheckResult check = CheckReturn(issued, quantity, newQuantity);
    if (!check.ok())
        return step;
    // The issued count is the one read with the row. If another workstation changed the row since,
    // the guarded writes refuse the return and written stays false.
    step.result = ReturnIssuedTools(con, {integer(row, "VidanoId"), step.toolId, integer(row, "OperatorId"),
                                          storekeeper, issued, check.quantity, check.newQuantity, target});
    step.written = step.result.ok;
    return step;
}

ActivityStep returnFromRegrinding(TDbConnection& con, std::mt19937& random, int storekeeper)
{
    TDbQuery row(&con);
    if (!pickRow(row, random, QStringLiteral("tools_peretochka"), QStringLiteral("PeretochkaId"),
                 QStringLiteral("PeretochkaId, ToolId, KolvoPeretochka")))
        return {};
    ActivityStep step{ActivityKind::RegrindingReturn, integer(row, "ToolId"), false, {}, 0};
    const int atRegrinding = integer(row, "KolvoPeretochka");
    const CheckResult check = CheckRegrindingReturn(atRegrinding, between(random, 1, atRegrinding));
    if (!check.ok())
        return step;
    const RegrindingTarget target =
        between(random, 0, 4) == 0 ? RegrindingTarget::Scrap : RegrindingTarget::Store;
    step.result = ReturnFromRegrinding(
        con, {integer(row, "PeretochkaId"), step.toolId, storekeeper, atRegrinding, check.quantity, target});
    step.written = step.result.ok;
    return step;
}

} // namespace

ActivityStep RunRandomMovement(TDbConnection& con, std::mt19937& random, const std::vector<int>& employees,
                               int storekeeperId)
{
    // Out of ten draws, 2 are receipts, 4 issues, 3 returns of issued tools and 1 a return from
    // regrinding.
    switch (between(random, 0, 9)) {
    case 0:
    case 1:
        return receipt(con, random);
    case 2:
    case 3:
    case 4:
    case 5:
        return issue(con, random, employees, storekeeperId);
    case 6:
    case 7:
    case 8:
        return returnIssued(con, random, storekeeperId);
    default:
        return returnFromRegrinding(con, random, storekeeperId);
    }
}
