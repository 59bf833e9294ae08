/*
 * Writes stock movements: receipts, direct quantity corrections, level settings, issues, returns
 * of issued tools and returns from regrinding. A single-statement write goes through run and a
 * multi-statement movement through inTransaction. Both turn any std::exception into a failed
 * MovementResult that carries the error text and whether a quantity was missing. A write that
 * takes tools away carries its guard in the WHERE clause and must change exactly one row. A zero
 * count becomes QuantityMissing or a "no longer exists" DbError, and the thrown error rolls back
 * the whole transaction.
 */
#include "stock/StockMovements.h"

#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DbQuery.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace
{

// Statements are kept as the lines they are written in.
QString lines(std::initializer_list<const char*> parts)
{
    QStringList text;
    for (const char* part : parts)
        text << QString::fromUtf8(part);
    // Parts are joined with a newline, so each part becomes one line of the SQL text.
    return text.join(QLatin1Char('\n'));
}

// Runs a write that must change exactly the one row it names: a row that is
// gone (deleted or already returned) would otherwise leave the other half of
// the movement written alone.
void execOneRow(TDbQuery& command, const char* what)
{
    // Any count other than 1 throws, including 0 for a row that is gone.
    if (command.execSql() != 1)
        throw DbError(QStringLiteral("The %1 no longer exists.").arg(QLatin1String(what)));
}

// A write that takes tools away carries its own condition (no quantity below
// zero), checked by the engine on the row as it is at the moment of the
// write: another workstation may have moved the same tools since the dialog
// showed them. The statement then changes no row, and the movement is
// refused as a whole.
class QuantityMissing : public DbError
{
public:
    QuantityMissing() : DbError(QStringLiteral("The requested number of tools is missing.")) {}
};

// A movement row that another workstation closed or reduced meanwhile holds
// fewer tools than the return takes.
void execGuardedRow(TDbQuery& command)
{
    if (command.execSql() != 1)
        throw QuantityMissing();
}

// A tool that is still there was refused by its condition; one that is gone
// is reported as such.
void execGuardedTool(TDbQuery& command, int toolId)
{
    if (command.execSql() == 1)
        return;
    // A second query on the same connection tells the two causes apart. A count of 0 means the
    // tool row is gone; otherwise its guard refused the write.
    TDbQuery tool(command.connection());
    tool.setSql(QStringLiteral("SELECT COUNT(*) AS Cnt FROM tools_sklad WHERE ToolId=:pToolId"));
    tool.setInteger(QStringLiteral("pToolId"), toolId);
    tool.open();
    if (tool.asInteger(QStringLiteral("Cnt")) == 0)
        throw DbError(QStringLiteral("The tool no longer exists."));
    throw QuantityMissing();
}

MovementResult failure(const std::exception& e)
{
    // quantityMissing is true only for QuantityMissing. A tool or row that no longer exists fails
    // without it, and CloseAfterMovement then leaves the dialog open with the error.
    return {false, ExceptionText(e), dynamic_cast<const QuantityMissing*>(&e) != nullptr};
}

MovementResult run(const std::function<void()>& statements)
{
    try {
        statements();
        return {};
    } catch (const std::exception& e) {
        return failure(e);
    }
}

MovementResult inTransaction(TDbConnection& con, const std::function<void()>& statements)
{
    try {
        con.startWriteTransaction();
        statements();
        con.commit();
        return {};
    } catch (const std::exception& e) {
        // The result is built before the rollback, so the reported error is the one that stopped
        // the statements.
        const MovementResult result = failure(e);
        try {
            con.rollback();
        } catch (...) {
            // The engine rolls back by itself when the commit fails for good.
        }
        return result;
    }
}

// Closing a row takes it only while it still holds exactly the quantity
// returned; reducing it leaves at least one tool in it. A row that another
// workstation reduced meanwhile refuses the return.
void reduceIssueRow(TDbConnection& con, const ReturnValues& v)
{
    TDbQuery command(&con);
    // The whole row is deleted, or part of it subtracted. For example, the dialog reads issued 5
    // and another workstation meanwhile reduces the row to 3. Returning 5 then matches no row and
    // raises QuantityMissing. Returning 2 updates the row, since 3 is above 2, and leaves 1.
    if (v.issued == v.quantity)
        command.setSql(QStringLiteral(
            "DELETE FROM tools_vidano WHERE VidanoId=:pVidanoId AND KolvoVidano=:pKolvoVernut"));
    else
        command.setSql(lines({"UPDATE tools_vidano", "SET KolvoVidano=KolvoVidano-:pKolvoVernut",
                              "WHERE VidanoId=:pVidanoId AND KolvoVidano>:pKolvoVernut"}));
    command.setInteger(QStringLiteral("pKolvoVernut"), v.quantity);
    command.setInteger(QStringLiteral("pVidanoId"), v.vidanoId);
    execGuardedRow(command);
}

void reduceRegrindingRow(TDbConnection& con, const RegrindingReturnValues& v)
{
    TDbQuery command(&con);
    // Same rule for regrinding rows: the delete needs the exact quantity read, and the update
    // needs strictly more than the quantity returned.
    if (v.atRegrinding == v.quantity)
        command.setSql(QStringLiteral("DELETE FROM tools_peretochka WHERE PeretochkaId=:pPeretochkaId AND "
                                      "KolvoPeretochka=:pKolvoVernut"));
    else
        command.setSql(lines({"UPDATE tools_peretochka SET", "KolvoPeretochka=KolvoPeretochka-:pKolvoVernut",
                              "WHERE PeretochkaId=:pPeretochkaId AND KolvoPeretochka>:pKolvoVernut"}));
    command.setInteger(QStringLiteral("pKolvoVernut"), v.quantity);
    command.setInteger(QStringLiteral("pPeretochkaId"), v.peretochkaId);
    execGuardedRow(command);
}

void insertScrapRow(TDbConnection& con, int toolId, int operatorId, int kladovshikId, int quantity)
{
    TDbQuery command(&con);
    command.setSql(
        lines({"INSERT INTO tools_spisano (ToolId, OperatorId, KladovshikId, KolvoSpisano, DateOper)",
               "VALUES (:pToolId, :pOperatorId, :pKladovshikId, :pKolvoSpisano, NOW())"}));
    command.setInteger(QStringLiteral("pToolId"), toolId);
    command.setInteger(QStringLiteral("pOperatorId"), operatorId);
    command.setInteger(QStringLiteral("pKladovshikId"), kladovshikId);
    command.setInteger(QStringLiteral("pKolvoSpisano"), quantity);
    // The scrap row is a plain insert whose changed-row count is not checked.
    command.execSql();
}

// The store row's update of a return: the quantity and the tool, the archive flag cleared.
void updateToolForReturn(TDbConnection& con, const QString& sql, int toolId, int quantity,
                         std::optional<int> newQuantity = std::nullopt)
{
    TDbQuery command(&con);
    command.setSql(sql);
    command.setInteger(QStringLiteral("pKolvoVernut"), quantity);
    // The new count is bound only when given, because only the store return's statement names
    // pKolvoNewVernut.
    if (newQuantity)
        command.setInteger(QStringLiteral("pKolvoNewVernut"), *newQuantity);
    // Every return clears the archive flag of the tool it touches.
    command.setBoolean(QStringLiteral("pArhiv"), false);
    command.setInteger(QStringLiteral("pToolId"), toolId);
    execGuardedTool(command, toolId);
}

} // namespace

MovementResult ReceiveTools(TDbConnection& con, int toolId, int quantity, int newQuantity)
{
    // A receipt is one statement, so it runs without a transaction. The guard also lets negative
    // amounts through while the results stay non-negative. For example, Kolvo 3 with pKolvoAdd -5
    // matches no row and is refused as QuantityMissing.
    return run([&] {
        TDbQuery command(&con);
        command.setSql(
            lines({"UPDATE tools_sklad",
                   "SET Kolvo=Kolvo+:pKolvoAdd, KolvoNew=KolvoNew+:pKolvoNewAdd, "
                   "DateLastUse=NOW(), Arhiv=:pArhiv",
                   "WHERE ToolId=:pToolId AND Kolvo+:pKolvoAdd>=0 AND KolvoNew+:pKolvoNewAdd>=0"}));
        command.setInteger(QStringLiteral("pKolvoAdd"), quantity);
        command.setInteger(QStringLiteral("pKolvoNewAdd"), newQuantity);
        command.setBoolean(QStringLiteral("pArhiv"), false);
        command.setInteger(QStringLiteral("pToolId"), toolId);
        execGuardedTool(command, toolId);
    });
}

MovementResult SetToolQuantities(TDbConnection& con, int toolId, const ToolQuantities& q)
{
    return run([&] {
        TDbQuery command(&con);
        // All five quantities are overwritten at once with no guard, so only a missing tool row
        // makes this fail. Values that disagree with the movement rows show up later in
        // CheckStockInvariants.
        command.setSql(lines({"UPDATE tools_sklad",
                              "SET Kolvo=:pKolvoAdd, KolvoNew=:pKolvoNewAdd, KolvoVCehu=:pKolvoVCehu, "
                              "KolvoVPeretochke=:pKolvoVPeretochke, KolvoVSpisano=:pKolvoVSpisano, "
                              "DateLastUse=NOW(), Arhiv=:pArhiv",
                              "WHERE ToolId=:pToolId"}));
        command.setInteger(QStringLiteral("pKolvoAdd"), q.kolvo);
        command.setInteger(QStringLiteral("pKolvoNewAdd"), q.kolvoNew);
        command.setInteger(QStringLiteral("pKolvoVCehu"), q.kolvoVCehu);
        command.setInteger(QStringLiteral("pKolvoVPeretochke"), q.kolvoVPeretochke);
        command.setInteger(QStringLiteral("pKolvoVSpisano"), q.kolvoVSpisano);
        command.setBoolean(QStringLiteral("pArhiv"), false);
        command.setInteger(QStringLiteral("pToolId"), toolId);
        execOneRow(command, "tool");
    });
}

MovementResult SaveToolLevels(TDbConnection& con, int toolId, const StockLevels& levels)
{
    return run([&] {
        TDbQuery command(&con);
        // The three levels are stored as given; nothing here compares them with each other.
        command.setSql(lines({"UPDATE tools_sklad",
                              "SET KolvoRed=:pKolvoRed, KolvoYellow=:pKolvoYellow, KolvoGreen=:pKolvoGreen",
                              "WHERE ToolId=:pToolId"}));
        command.setInteger(QStringLiteral("pKolvoRed"), levels.red);
        command.setInteger(QStringLiteral("pKolvoYellow"), levels.yellow);
        command.setInteger(QStringLiteral("pKolvoGreen"), levels.green);
        command.setInteger(QStringLiteral("pToolId"), toolId);
        execOneRow(command, "tool");
    });
}

MovementResult IssueTools(TDbConnection& con, const IssueValues& v)
{
    return inTransaction(con, [&] {
        TDbQuery update(&con);
        // The guard needs enough new tools and needs the store to keep at least as many tools as
        // new ones. For example, Kolvo 5 and KolvoNew 3 with 4 issued, 1 of them new: 3 >= 1
        // holds, but 1 >= 2 fails, so the issue is refused. Together the two conditions also keep
        // Kolvo from going below zero.
        update.setSql(lines({"UPDATE tools_sklad SET",
                             "Kolvo=Kolvo-:pKolvoVidat, KolvoNew=KolvoNew-:pKolvoNewVidat, "
                             "KolvoVCehu=KolvoVCehu+:pKolvoVidat, DateLastUse=NOW(), Arhiv=:pArhiv",
                             "WHERE ToolId=:pToolId AND KolvoNew>=:pKolvoNewVidat AND "
                             "Kolvo-:pKolvoVidat>=KolvoNew-:pKolvoNewVidat"}));
        update.setInteger(QStringLiteral("pKolvoVidat"), v.quantity);
        update.setInteger(QStringLiteral("pKolvoNewVidat"), v.newQuantity);
        update.setBoolean(QStringLiteral("pArhiv"), false);
        update.setInteger(QStringLiteral("pToolId"), v.toolId);
        execGuardedTool(update, v.toolId);

        // The issue row is inserted only after the guarded store update passed, inside the same
        // transaction, so a refused issue leaves no row behind.
        TDbQuery insert(&con);
        insert.setSql(
            lines({"INSERT INTO tools_vidano (ToolId, OperatorId, KladovshikId, WorkPlace, PartName, "
                   "KolvoVidano, DateOper)",
                   "VALUES (:pToolId, :pOperatorId, :pKladovshikId, :pWorkPlace, :pPartName, "
                   ":pKolvoVidano, NOW())"}));
        insert.setInteger(QStringLiteral("pToolId"), v.toolId);
        insert.setInteger(QStringLiteral("pOperatorId"), v.operatorId);
        insert.setInteger(QStringLiteral("pKladovshikId"), v.kladovshikId);
        // The work place and part name are stored trimmed of surrounding blanks.
        insert.setString(QStringLiteral("pWorkPlace"), v.workPlace.trimmed());
        insert.setString(QStringLiteral("pPartName"), v.partName.trimmed());
        insert.setInteger(QStringLiteral("pKolvoVidano"), v.quantity);
        insert.execSql();
    });
}

MovementResult ReturnIssuedTools(TDbConnection& con, const ReturnValues& v)
{
    return inTransaction(con, [&] {
        // The issue row is reduced first. If it refuses, no tool column has been changed and the
        // rollback undoes nothing else.
        reduceIssueRow(con, v);
        switch (v.target) {
        case ReturnTarget::Store:
            // Returning to the store moves the quantity from the workshop column back to Kolvo and
            // adds newQuantity of it to KolvoNew. The guard needs the workshop to hold at least
            // the quantity returned.
            updateToolForReturn(
                con,
                lines({"UPDATE tools_sklad",
                       "SET Kolvo=Kolvo+:pKolvoVernut, KolvoNew=KolvoNew+:pKolvoNewVernut, "
                       "KolvoVCehu=KolvoVCehu-:pKolvoVernut, DateLastUse=NOW(), Arhiv=:pArhiv",
                       "WHERE ToolId=:pToolId AND KolvoVCehu>=:pKolvoVernut"}),
                v.toolId, v.quantity, v.newQuantity);
            return;
        // Regrinding moves the quantity from the workshop column to the regrinding column and
        // opens a new regrinding row for it. That row records the returning employee and the
        // storekeeper.
        case ReturnTarget::Regrinding: {
            updateToolForReturn(con,
                                lines({"UPDATE tools_sklad",
                                       "SET KolvoVCehu=KolvoVCehu-:pKolvoVernut, "
                                       "KolvoVPeretochke=KolvoVPeretochke+:pKolvoVernut, DateLastUse=NOW(), "
                                       "Arhiv=:pArhiv",
                                       "WHERE ToolId=:pToolId AND KolvoVCehu>=:pKolvoVernut"}),
                                v.toolId, v.quantity);
            TDbQuery insert(&con);
            insert.setSql(
                lines({"INSERT INTO tools_peretochka (ToolId, OperatorId, KladovshikId, "
                       "KolvoPeretochka, DateOper)",
                       "VALUES (:pToolId, :pOperatorId, :pKladovshikId, :pKolvoPeretochka, Now())"}));
            insert.setInteger(QStringLiteral("pToolId"), v.toolId);
            insert.setInteger(QStringLiteral("pOperatorId"), v.operatorId);
            insert.setInteger(QStringLiteral("pKladovshikId"), v.kladovshikId);
            insert.setInteger(QStringLiteral("pKolvoPeretochka"), v.quantity);
            insert.execSql();
            return;
        }
        // Scrap moves the quantity from the workshop column to the scrapped column and records it
        // in tools_spisano.
        case ReturnTarget::Scrap:
            updateToolForReturn(con,
                                lines({"UPDATE tools_sklad",
                                       "SET KolvoVCehu=KolvoVCehu-:pKolvoVernut, "
                                       "KolvoVSpisano=KolvoVSpisano+:pKolvoVernut, DateLastUse=NOW(), "
                                       "Arhiv=:pArhiv",
                                       "WHERE ToolId=:pToolId AND KolvoVCehu>=:pKolvoVernut"}),
                                v.toolId, v.quantity);
            insertScrapRow(con, v.toolId, v.operatorId, v.kladovshikId, v.quantity);
            return;
        }
    });
}

MovementResult ReturnFromRegrinding(TDbConnection& con, const RegrindingReturnValues& v)
{
    return inTransaction(con, [&] {
        // As with returns of issued tools, the regrinding row is reduced before the tool row is
        // touched.
        reduceRegrindingRow(con, v);
        if (v.target == RegrindingTarget::Store) {
            updateToolForReturn(con,
                                lines({"UPDATE tools_sklad",
                                       "SET Kolvo=Kolvo+:pKolvoVernut, "
                                       "KolvoVPeretochke=KolvoVPeretochke-:pKolvoVernut, DateLastUse=NOW(), "
                                       "Arhiv=:pArhiv",
                                       "WHERE ToolId=:pToolId AND KolvoVPeretochke>=:pKolvoVernut"}),
                                v.toolId, v.quantity);
            return;
        }
        // Every target other than Store sends the tools from regrinding to scrap.
        updateToolForReturn(
            con,
            lines({"UPDATE tools_sklad",
                   "SET KolvoVPeretochke=KolvoVPeretochke-:pKolvoVernut, "
                   "KolvoVSpisano=KolvoVSpisano+:pKolvoVernut, DateLastUse=NOW(), Arhiv=:pArhiv",
                   "WHERE ToolId=:pToolId AND KolvoVPeretochke>=:pKolvoVernut"}),
            v.toolId, v.quantity);
        // Scrap from regrinding names no employee: the row carries the fixed operator 1.
        insertScrapRow(con, v.toolId, 1, v.kladovshikId, v.quantity);
    });
}
