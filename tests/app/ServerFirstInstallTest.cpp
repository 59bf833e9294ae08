/*
 * Checks building a store on a PostgreSQL server. CreateServerDatabase and the command-line
 * RunCreateDatabase must yield what a new store file holds, refuse a second creation and report an
 * unreachable server by its address. Tests that need a server make a fresh TPgTestDatabase each,
 * run with a fixed clock, and are skipped when no server runs.
 */
#include "Fixtures.h"
#include "PgTestServer.h"
#include "QtPrinters.h"
#include "StoreRows.h"

#include "app/DatabaseCommands.h"
#include "data/DatabaseLocation.h"
#include "data/PgSchema.h"
#include "stock/StockInvariants.h"

#include <optional>

namespace
{

// Returns the integer in the first column of the first row; each query passed here names exactly
// one column.
qint64 scalar(TDbConnection& con, const QString& sql)
{
    TDbQuery q(&con);
    q.setSql(sql);
    q.open();
    return q.asInteger(q.fieldNames().first());
}

class ServerFirstInstallTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        if (!PgTestServerAvailable())
            GTEST_SKIP() << "no PostgreSQL server (scripts/test starts one)";
        ProgramFolderTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
        // Made only after the skip check, so no database is requested without a server.
        database.emplace();
    }

    QString connectionString() const { return database->connectionString(); }

    std::optional<TPgTestDatabase> database;
};

// The server store starts exactly as a new file does: the same tables and
// columns, tool types with their pictures and buttons, the administrator and
// the housekeeping row.
TEST_F(ServerFirstInstallTest, ServerStoreHoldsWhatANewFileHolds)
{
    // An empty string means success; a file store is made next to compare against.
    ASSERT_EQ(CreateServerDatabase(connectionString()), QString());
    createDatabase();
    TDbConnection file;
    file.open(path(QStringLiteral("kervala.mdb")), QString(), false);
    TDbConnection server;
    server.openServer(connectionString(), false);
    for (const StoreTable& table : StoreTables()) {
        TDbQuery a(&file);
        a.setSql(QStringLiteral("SELECT * FROM ") + table.name);
        a.open();
        TDbQuery b(&server);
        b.setSql(QStringLiteral("SELECT * FROM ") + table.name);
        b.open();
        // Compared lower-cased, so only the column names and their order count.
        EXPECT_EQ(b.fieldNames().join(QLatin1Char(',')).toLower(),
                  a.fieldNames().join(QLatin1Char(',')).toLower());
    }
    EXPECT_EQ(FirstStoreDifference(file, server), QString());
    EXPECT_EQ(scalar(server, QStringLiteral("SELECT COUNT(*) AS N FROM sotrudniki WHERE ULogin = 'ADMIN'")),
              1);

    // New rows are numbered after the ones the store starts with.
    TDbQuery q(&server);
    q.setSql(QStringLiteral("INSERT INTO tools_tip (Tip, IndexSort) VALUES ('Новый', 99)"));
    q.execSql();
    // The lookup uses a lower-case name yet must find the row inserted as 'Новый', and the new
    // row's TipId is expected to be 49.
    EXPECT_EQ(scalar(server, QStringLiteral("SELECT TipId FROM tools_tip WHERE Tip = 'новый'")), 49);
    q.setSql(QStringLiteral("INSERT INTO sotrudniki (UFIO) VALUES ('Второй')"));
    q.execSql();
    EXPECT_EQ(q.lastInsertId(), 2);
}

TEST_F(ServerFirstInstallTest, DemoStoreFromTheCommandLineKeepsTheQuantityRules)
{
    // The "postgresql:" prefix selects the server, 40 tools are requested, and the exit code must
    // be 0.
    ASSERT_EQ(RunCreateDatabase(QStringLiteral("postgresql:") + connectionString(), 40), 0);
    TDbConnection server;
    server.openServer(connectionString(), false);
    EXPECT_EQ(scalar(server, QStringLiteral("SELECT COUNT(*) AS N FROM tools_sklad")), 40);
    EXPECT_GT(scalar(server, QStringLiteral("SELECT COUNT(*) AS N FROM tools_spisano")), 0);
    EXPECT_EQ(CheckStockInvariants(server), QStringList());
}

TEST_F(ServerFirstInstallTest, ASecondCreationIsRefusedAndChangesNothing)
{
    ASSERT_EQ(CreateServerDatabase(connectionString(), 5), QString());
    // The second call meets a store of 5 tools and must leave both counts as they were.
    const QString error = CreateServerDatabase(connectionString());
    EXPECT_TRUE(error.contains(QStringLiteral("not empty"))) << error.toStdString();
    TDbConnection server;
    server.openServer(connectionString(), false);
    EXPECT_EQ(scalar(server, QStringLiteral("SELECT COUNT(*) AS N FROM tools_sklad")), 5);
    EXPECT_EQ(scalar(server, QStringLiteral("SELECT COUNT(*) AS N FROM tools_tip")), 49);
}

// Needs no server: nothing listens on port 1.
TEST(ServerFirstInstall, UnreachableServerIsReportedWithItsOwnMessage)
{
    // connect_timeout=2 bounds the wait for the refused connection.
    const QString error =
        CreateServerDatabase(QStringLiteral("host=127.0.0.1 port=1 dbname=none connect_timeout=2"));
    EXPECT_TRUE(error.contains(QStringLiteral("Cannot connect"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1"))) << error.toStdString();
}

} // namespace
