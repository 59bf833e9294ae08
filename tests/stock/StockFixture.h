#pragma once

#include "Fixtures.h"
#include "QtPrinters.h"
#include "ToolQuantitiesPrinter.h"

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
        TDbQuery& c = dm1->fdc1;
        c.setSql(QStringLiteral(
            "INSERT INTO tools_sklad (Article, TipId, Mesto1, Mesto2, Mesto3, Kolvo, KolvoNew, KolvoVCehu, "
            "KolvoVPeretochke, KolvoVSpisano, KolvoRed, KolvoYellow, KolvoGreen, DateLastUse, Arhiv) VALUES "
            "(:pArticle, 1, 'A', '2', '3', :pK, :pN, :pW, :pR, :pS, 0, 0, 0, '2020-01-01 00:00:00', TRUE)"));
        c.setString(QStringLiteral("pArticle"), article);
        c.setInteger(QStringLiteral("pK"), q.kolvo);
        c.setInteger(QStringLiteral("pN"), q.kolvoNew);
        c.setInteger(QStringLiteral("pW"), q.kolvoVCehu);
        c.setInteger(QStringLiteral("pR"), q.kolvoVPeretochke);
        c.setInteger(QStringLiteral("pS"), q.kolvoVSpisano);
        c.execSql();
        return int(c.lastInsertId());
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
        const int id = int(dm1->fdc1.lastInsertId());
        exec(QStringLiteral("UPDATE tools_sklad SET KolvoVCehu=KolvoVCehu+%1 WHERE ToolId=%2")
                 .arg(n)
                 .arg(toolId));
        return id;
    }

    int addRegrindingRow(int toolId, int n)
    {
        exec(
            QStringLiteral("INSERT INTO tools_peretochka (ToolId, OperatorId, KladovshikId, KolvoPeretochka, "
                           "DateOper) VALUES (%1, 7, 1, %2, '2024-05-06 10:00:00')")
                .arg(toolId)
                .arg(n));
        const int id = int(dm1->fdc1.lastInsertId());
        exec(QStringLiteral("UPDATE tools_sklad SET KolvoVPeretochke=KolvoVPeretochke+%1 WHERE ToolId=%2")
                 .arg(n)
                 .arg(toolId));
        return id;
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
        return q.isEmpty() ? QVariant() : q.valueAt(0, 0);
    }

    ToolQuantities quantities(int toolId)
    {
        TDbQuery q(&con());
        q.setSql(QStringLiteral("SELECT * FROM tools_sklad WHERE ToolId=%1").arg(toolId));
        q.open();
        return {int(q.asInteger(QStringLiteral("Kolvo"))), int(q.asInteger(QStringLiteral("KolvoNew"))),
                int(q.asInteger(QStringLiteral("KolvoVCehu"))),
                int(q.asInteger(QStringLiteral("KolvoVPeretochke"))),
                int(q.asInteger(QStringLiteral("KolvoVSpisano")))};
    }

    int count(const QString& table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // Makes every insert into the table fail, as a full disk or a broken file would.
    void failInsertsInto(const QString& table)
    {
        con().execDirect(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE INSERT ON %1 BEGIN SELECT "
                                        "RAISE(ABORT, 'injected failure'); END")
                             .arg(table));
    }
};
