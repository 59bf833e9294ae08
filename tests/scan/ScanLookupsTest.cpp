/*
 * Tests the article and information lookups on a database file created fresh for each test. The
 * fixture fills tools_sklad with five rows chosen for edge cases and sets a field list for tool
 * type 1. The tests check number-versus-code resolution, the quoted information text, error
 * logging on a closed connection, concurrent lookups through TScanLookups, and that the file is
 * released once their connections close.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "core/KeyedList.h"
#include "data/CompanionLock.h"
#include "data/ConnectDatabase.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "scan/ScanLookups.h"
#include "scan/ToolLookups.h"

#include <thread>

namespace
{

class ScanLookupsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createDatabase();
        connection.open(path(QStringLiteral("kervala.mdb")), kDatabasePassword, false);
        TDbQuery insert(&connection);
        insert.setSql(
            QStringLiteral("INSERT INTO tools_sklad (ToolId, Article, TipId, D, Z, Comment, QRCode) "
                           "VALUES (:pId, :pArticle, :pTip, :pD, :pZ, :pComment, :pCode)"));
        // Tools 5 and 200 share the code SHARED, tool 7 carries the code "5" to collide with tool
        // 5's number, tool 123 has no code, tool 5 has no diameter, and Z is NULL in every row.
        const struct {
            int id;
            const char* article;
            int tip;
            std::optional<double> d;
            const char* comment;
            const char* code;
        } rows[] = {
            {1, "A-1", 1, 10.5, "Для \"стали\", кр", "CODE-1"},
            {5, "F-5", 1, std::nullopt, "", "SHARED"},
            {7, "G-7", 2, 3.0, "", "5"},
            {123, "T-123", 1, 6.0, "", nullptr},
            {200, "H-200", 1, 8.0, "", "SHARED"},
        };
        for (const auto& r : rows) {
            insert.setInteger(QStringLiteral("pId"), r.id);
            insert.setString(QStringLiteral("pArticle"), QString::fromUtf8(r.article));
            insert.setInteger(QStringLiteral("pTip"), r.tip);
            insert.setFloat(QStringLiteral("pD"), r.d);
            insert.setInteger(QStringLiteral("pZ"), std::nullopt);
            insert.setString(QStringLiteral("pComment"), QString::fromUtf8(r.comment));
            insert.setString(QStringLiteral("pCode"), r.code ? QString::fromUtf8(r.code) : QString());
            insert.execSql();
        }
        // Type 1's list has blanks around names, a lower-case d and a column that does not exist,
        // so trimming, case and missing columns are all exercised.
        fields.setValue(
            QStringLiteral("1"),
            QStringLiteral("Article=Артикул, Z=Зубья, d = Диаметр ,Comment=Комментарий, Missing=Нет"));
    }

    void TearDown() override
    {
        connection.close();
        ProgramFolderTest::TearDown();
    }

    TDbConnection connection;
    KeyedList fields;
};

TEST_F(ScanLookupsTest, ArticleByToolNumberOrStoredCode)
{
    // Texts that read as tool numbers, in decimal or hex ("x7B" is 123), resolve by number; other
    // texts match stored codes regardless of case. A trailing blank, zero and unknown values give
    // an empty article.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "A-1"},      {"01", "A-1"},    {"  1", "A-1"}, {"CODE-1", "A-1"}, {"code-1", "A-1"},
        {"0123", "T-123"}, {"x7B", "T-123"}, {"5", "F-5"}, // tool 5, not the tool whose code is "5"
        {"SHARED", "F-5"},                                 // the first row of two carrying the code
        {"1 ", ""},        {"0", ""},        {"", ""},       {"nothing", ""},   {"999", ""},
    };
    for (const auto& [text, article] : cases)
        EXPECT_EQ(GetArticleByCode(connection, QString::fromUtf8(text)), QString::fromUtf8(article)) << text;
}

TEST_F(ScanLookupsTest, InformationTextOfTheTypesFieldsWithValues)
{
    // Z is NULL and Missing is no column: both give no item; names ignore case.
    EXPECT_EQ(GetToolInfoByCode(connection, QStringLiteral("CODE-1"), fields),
              QStringLiteral("\"Артикул: A-1\",\"Диаметр: 10.5\",\"Комментарий: Для \"\"стали\"\", кр\""));
    // Tool 123's empty Comment still yields an item, unlike the NULL Z, and 6.0 prints as 6.
    EXPECT_EQ(GetToolInfoByCode(connection, QStringLiteral("0123"), fields),
              QStringLiteral("\"Артикул: T-123\",\"Диаметр: 6\",\"Комментарий: \""));
    // Type 2 lists no fields.
    EXPECT_EQ(GetToolInfoByCode(connection, QStringLiteral("7"), fields), QString());
    EXPECT_EQ(GetToolInfoByCode(connection, QStringLiteral("nothing"), fields), QString());
    EXPECT_EQ(GetToolInfoByCode(connection, QString(), fields), QString());
}

TEST_F(ScanLookupsTest, FailedQueriesAreReportedWithTheirIdentifiers)
{
    // A default TDbConnection is never opened, so every query fails; the number and stored-code
    // paths of both functions each log their own identifier and show one box, four in all.
    TDbConnection closed;
    EXPECT_EQ(GetArticleByCode(closed, QStringLiteral("1")), QString());
    EXPECT_EQ(GetArticleByCode(closed, QStringLiteral("CODE")), QString());
    EXPECT_EQ(GetToolInfoByCode(closed, QStringLiteral("1"), fields), QString());
    EXPECT_EQ(GetToolInfoByCode(closed, QStringLiteral("CODE"), fields), QString());
    const QString log = readFile(QStringLiteral("Err.log"));
    for (const char* id :
         {"{152828B5-EDA0-4932-80BA-D0BF4F6A0447}", "{5CBDED4F-2209-40FB-AF8D-6B5FCC687E88}",
          "{CDCAEE89-C17D-49F2-8465-37A2BCDDF975}", "{FB972C82-D991-4A2B-881A-FCC2DB08AF1D}"})
        EXPECT_TRUE(log.contains(QLatin1String(id))) << id;
    EXPECT_EQ(dialogs.boxes.size(), 4u);
}

TEST_F(ScanLookupsTest, LookupsOnManyThreadsUseConnectionsOfTheirOwn)
{
    TScanLookups lookups;
    // The lookups get only the file path and open connections of their own, never the fixture's.
    lookups.SetDatabaseFile(path(QStringLiteral("kervala.mdb")));
    lookups.SetFieldsInInfo(fields);
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (lookups.ArticleByCode(QStringLiteral("CODE-1")) != QStringLiteral("A-1"))
                    ++wrong;
                if (!lookups.ToolInfoByCode(QStringLiteral("123"))
                         .startsWith(QStringLiteral("\"Артикул: T-123\"")))
                    ++wrong;
            }
        });
    }
    // Meanwhile this thread keeps writing on its own connection.
    TDbQuery update(&connection);
    // Tool 5 is updated on the fixture connection while the readers run, so reads and writes on
    // separate connections to one file must coexist without errors or dialogs.
    update.setSql(QStringLiteral("UPDATE tools_sklad SET Kolvo=Kolvo+1 WHERE ToolId=5"));
    for (int i = 0; i < 50; ++i)
        update.execSql();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ScanLookupsTest, ClosedLookupsLeaveTheFileFreeForCompaction)
{
    // The fixture connection is closed first so that only the lookups hold the file.
    connection.close();
    TScanLookups lookups;
    lookups.SetDatabaseFile(path(QStringLiteral("kervala.mdb")));
    ASSERT_EQ(lookups.ArticleByCode(QStringLiteral("1")), QStringLiteral("A-1"));
    {
        TCompanionLock lock;
        // Busy means another connection still has the file open, here the one the lookup opened.
        EXPECT_EQ(lock.tryLockExclusive(path(QStringLiteral("kervala.mdb"))), TCompanionLock::Result::Busy);
    }
    lookups.CloseConnections();
    TCompanionLock lock;
    EXPECT_EQ(lock.tryLockExclusive(path(QStringLiteral("kervala.mdb"))), TCompanionLock::Result::Locked);
    // Releasing the lock lets the following lookup reopen the file.
    lock.release();
    // The next lookup opens again.
    EXPECT_EQ(lookups.ArticleByCode(QStringLiteral("CODE-1")), QStringLiteral("A-1"));
}

} // namespace
