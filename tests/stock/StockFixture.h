/*
 * StockTest opens a fresh database on dm1 and gives each test helpers to add tools and movement
 * rows, read the five quantity columns, run SQL, count rows and make inserts fail. Most helpers
 * pass dm1's connection on to StoreRows. addIssueRow and exec use dm1->fdc1 directly instead.
 */
#pragma once

#include "Fixtures.h"
#include "QtPrinters.h"
#include "ToolQuantitiesPrinter.h"
#include "TwoWorkstations.h"

#include "data/DbQuery.h"
#include "stock/StockMovements.h"

// A fresh database with tools whose quantities a test sets, opened on dm1.
class StockTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        openDatabaseOnDm1();
    }

    TDbConnection& con() { return dm1->fdCon1; }

    int addTool(const ToolQuantities& q = {}, const QString& article = QStringLiteral("Фреза 10"))
    {
        return StoreRows::addTool(con(), q, article);
    }

    // An issue row of n for the tool, with the workshop quantity to match.
    int addIssueRow(int toolId, int n, int operatorId = 7)
    {
        exec(
            QStringLiteral("INSERT INTO tools_vidano (ToolId, OperatorId, KladovshikId, WorkPlace, PartName, "
                           "KolvoVidano, DateOper) VALUES (%1, %2, 1, 'Участок', 'Вал', %3, '2024-05-06 "
                           "10:00:00')")
                .arg(toolId)
                .arg(operatorId)
                .arg(n));
        // The id is read before the UPDATE reuses the same command.
        const int id = int(dm1->fdc1.lastInsertId());
        exec(QStringLiteral("UPDATE tools_sklad SET KolvoVCehu=KolvoVCehu+%1 WHERE ToolId=%2")
                 .arg(n)
                 .arg(toolId));
        return id;
    }

    int addRegrindingRow(int toolId, int n)
    {
        return StoreRows::addRow(con(), QStringLiteral("tools_peretochka"), QStringLiteral("KolvoPeretochka"),
                                 QStringLiteral("KolvoVPeretochke"), toolId, n);
    }

    void exec(const QString& sql)
    {
        dm1->fdc1.setSql(sql);
        dm1->fdc1.execSql();
    }

    QVariant scalar(const QString& sql)
    {
        TDbQuery q(&con());
        q.setSql(sql);
        q.open();
        // An empty result gives a null QVariant, which callers' toInt() turns into 0.
        return q.isEmpty() ? QVariant() : q.valueAt(0, 0);
    }

    ToolQuantities quantities(int toolId) { return StoreRows::quantities(con(), toolId); }

    int count(const QString& table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // Makes every insert into the table fail, as a full disk or a broken file would.
    void failInsertsInto(const QString& table)
    {
        // The trigger is named after the table, so it is created once per table. Its message,
        // "injected failure", is what MovementsTest expects as the movement's error.
        con().execDirect(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE INSERT ON %1 BEGIN SELECT "
                                        "RAISE(ABORT, 'injected failure'); END")
                             .arg(table));
    }
};
