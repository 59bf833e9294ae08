/*
 * Helpers that write a store's rows directly, a store created on SQLite or on a PostgreSQL test
 * server, and a fixture opening two connections on one store. StoreRows inserts tools and movement
 * rows and, for each movement row, raises the tool's matching column, so the fixtures begin in
 * step. TestStore builds the store and keeps its folder or server alive. TwoWorkstationsTest picks
 * the engine through engine() and opens "here" and "there" on the store's location.
 */
#pragma once

#include "PgTestServer.h"
#include "QtPrinters.h"
#include "ToolQuantitiesPrinter.h"

#include "core/Clock.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"
#include "stock/StockMovements.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// Rows of a store written straight through a connection, for tests that
// set quantities up on any engine.
namespace StoreRows
{

inline void exec(TDbConnection& con, const QString& sql)
{
    TDbQuery command(&con);
    command.setSql(sql);
    command.execSql();
}

inline QVariant scalar(TDbConnection& con, const QString& sql)
{
    TDbQuery q(&con);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.valueAt(0, 0);
}

inline int count(TDbConnection& con, const QString& table)
{
    return scalar(con, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

inline int addTool(TDbConnection& con, const ToolQuantities& q,
                   const QString& article = QStringLiteral("Фреза 10"))
{
    TDbQuery c(&con);
    c.setSql(QStringLiteral(
        "INSERT INTO tools_sklad (Article, TipId, Mesto1, Mesto2, Mesto3, Kolvo, KolvoNew, KolvoVCehu, "
        "KolvoVPeretochke, KolvoVSpisano, KolvoRed, KolvoYellow, KolvoGreen, DateLastUse, Arhiv) VALUES "
        "(:pArticle, 1, 'A', '2', '3', :pK, :pN, :pW, :pR, :pS, 0, 0, 0, #2020-01-01 00:00:00#, TRUE)"));
    c.setString(QStringLiteral("pArticle"), article);
    c.setInteger(QStringLiteral("pK"), q.kolvo);
    c.setInteger(QStringLiteral("pN"), q.kolvoNew);
    c.setInteger(QStringLiteral("pW"), q.kolvoVCehu);
    c.setInteger(QStringLiteral("pR"), q.kolvoVPeretochke);
    c.setInteger(QStringLiteral("pS"), q.kolvoVSpisano);
    c.execSql();
    return int(c.lastInsertId());
}

// A movement row of n for the tool, with the tool's column to match.
inline int addRow(TDbConnection& con, const QString& table, const QString& quantityColumn,
                  const QString& toolColumn, int toolId, int n)
{
    TDbQuery c(&con);
    // Table and column names are spliced into the text, while the values are bound. Every row
    // names operator 7 and storekeeper 1.
    c.setSql(QStringLiteral("INSERT INTO %1 (ToolId, OperatorId, KladovshikId, %2, DateOper) VALUES "
                            "(:pToolId, 7, 1, :pN, #2024-05-06 10:00:00#)")
                 .arg(table, quantityColumn));
    c.setInteger(QStringLiteral("pToolId"), toolId);
    c.setInteger(QStringLiteral("pN"), n);
    c.execSql();
    const int id = int(c.lastInsertId());
    // Raising the tool column by n keeps the tool in step with its rows. For example, a row of 3
    // in tools_vidano adds 3 to KolvoVCehu.
    exec(
        con,
        QStringLiteral("UPDATE tools_sklad SET %1=%1+%2 WHERE ToolId=%3").arg(toolColumn).arg(n).arg(toolId));
    return id;
}

inline int addIssueRow(TDbConnection& con, int toolId, int n)
{
    return addRow(con, QStringLiteral("tools_vidano"), QStringLiteral("KolvoVidano"),
                  QStringLiteral("KolvoVCehu"), toolId, n);
}

inline int addRegrindingRow(TDbConnection& con, int toolId, int n)
{
    return addRow(con, QStringLiteral("tools_peretochka"), QStringLiteral("KolvoPeretochka"),
                  QStringLiteral("KolvoVPeretochke"), toolId, n);
}

inline ToolQuantities quantities(TDbConnection& con, int toolId)
{
    TDbQuery q(&con);
    q.setSql(QStringLiteral("SELECT * FROM tools_sklad WHERE ToolId=%1").arg(toolId));
    q.open();
    // The five columns are read into ToolQuantities in the same order its comparison and printer
    // use.
    return {int(q.asInteger(QStringLiteral("Kolvo"))), int(q.asInteger(QStringLiteral("KolvoNew"))),
            int(q.asInteger(QStringLiteral("KolvoVCehu"))),
            int(q.asInteger(QStringLiteral("KolvoVPeretochke"))),
            int(q.asInteger(QStringLiteral("KolvoVSpisano")))};
}

} // namespace StoreRows

// The engines a store's tests run on.
enum class StoreEngine { Sqlite, Server };

inline std::string EngineText(StoreEngine engine)
{
    // Returns the engine's name as text.
    return engine == StoreEngine::Sqlite ? "Sqlite" : "Server";
}

// A first-install store on the engine under test; every connection opened
// on it is a workstation of its own.
class TestStore
{
public:
    explicit TestStore(StoreEngine engine)
    {
        // The server database object is kept in m_server so that the database lives as long as the
        // store.
        if (engine == StoreEngine::Server) {
            m_server = std::make_unique<TPgTestDatabase>();
            m_location = {DbEngine::PostgreSql, m_server->connectionString()};
            m_error = CreateServerDatabase(m_location.target);
        } else {
            m_location = {DbEngine::Sqlite, m_folder.filePath(QStringLiteral("kervala.mdb"))};
            // The file lies in m_folder. That member is declared first, so it exists before this
            // body runs and is removed after the other members.
            m_error = CreateDatabaseFile(m_location.target);
        }
    }
    QString error() const { return m_error; }
    const DatabaseLocation& location() const { return m_location; }
    // Each call opens another connection on the same location.
    void open(TDbConnection& con) const { con.open(m_location, false); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TPgTestDatabase> m_server;
    DatabaseLocation m_location;
    QString m_error;
};

// Two workstations on one store: "here" shows a dialog, "there" moves the
// same tools before "here" writes. Tests on the server are skipped when no
// server is at hand.
class TwoWorkstationsTest : public ::testing::Test
{
protected:
    virtual StoreEngine engine() const = 0;

    void SetUp() override
    {
        // Skips before any store is created, so no connection is opened.
        if (engine() == StoreEngine::Server && !PgTestServerAvailable())
            GTEST_SKIP() << "no PostgreSQL server at hand";
        store = std::make_unique<TestStore>(engine());
        // An empty error means the store was created. Otherwise the connections are not opened.
        ASSERT_EQ(store->error(), QString());
        store->open(here);
        store->open(there);
    }
    void TearDown() override
    {
        here.close();
        there.close();
        // Resets Clock so that a clock a test changed does not carry over into the next test.
        Clock::reset();
    }

    // Declared before the connections, so the store is destroyed after both of them.
    std::unique_ptr<TestStore> store;
    TDbConnection here;
    TDbConnection there;
};
