#include "Fixtures.h"
#include "PgTestServer.h"
#include "QtPrinters.h"

#include "data/DbQuery.h"
#include "data/FirstInstall.h"
#include "scan/ScanLookups.h"

#include <atomic>
#include <thread>

namespace
{

// The phone and webcam lookups on a server store: connections of their own,
// on any thread, given up when the program reconnects.
TEST(ScanLookupsServerTest, LookupsUseServerConnectionsOfTheirOwnAndGiveThemUp)
{
    if (!PgTestServerAvailable())
        GTEST_SKIP() << "no PostgreSQL server at hand";
    TPgTestDatabase database;
    ASSERT_EQ(CreateServerDatabase(database.connectionString()), QString());
    TDbConnection program;
    program.openServer(database.connectionString(), false);
    TDbQuery insert(&program);
    insert.setSql(QStringLiteral("INSERT INTO tools_sklad (Article, TipId, QRCode) VALUES ('Фреза 12', 1, "
                                 "'CODE-12')"));
    insert.execSql();

    TScanLookups lookups;
    lookups.SetDatabase({DbEngine::PostgreSql, database.connectionString()});
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i)
                if (lookups.ArticleByCode(QStringLiteral("code-12")) != QStringLiteral("Фреза 12"))
                    ++wrong;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);

    // While the lookups hold their connections the store is in use; once
    // closed, the program's exclusive reconnect (the script runner) gets it.
    program.close();
    TDbConnection exclusive;
    EXPECT_THROW(exclusive.openServer(database.connectionString(), true), DbError);
    lookups.CloseConnections();
    EXPECT_NO_THROW(exclusive.openServer(database.connectionString(), true));
}

} // namespace
