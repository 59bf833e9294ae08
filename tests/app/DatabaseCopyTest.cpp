/*
 * Exercises CopyDatabase between SQLite store files and PostgreSQL databases. A demo store is
 * built, copied and compared row by row with FirstStoreDifference, then probed for search results
 * and for the number the next tool gets. Refused copies come from a parameter table of edits to
 * the source; each must give an error that names the offending table or column and leave no target
 * behind. Server tests skip themselves without a test server and check that a refused or failed
 * copy leaves the database as it was. The clock is fixed so every run reads the same current time.
 */
#include "CatalogueKeys.h"
#include "Fixtures.h"
#include "PgTestServer.h"
#include "QtPrinters.h"
#include "StoreRows.h"

#include "app/DatabaseCommands.h"
#include "app/ProgramFolder.h"
#include "data/CopyDatabase.h"
#include "data/DatabaseLocation.h"
#include "data/PgSchema.h"
#include "stock/StockInvariants.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace
{

DatabaseLocation fileAt(const QString& path)
{
    return {DbEngine::Sqlite, path};
}

DatabaseLocation serverAt(const QString& connectionString)
{
    return {DbEngine::PostgreSql, connectionString};
}

// Runs a statement that returns no rows.
void exec(TDbConnection& con, const QString& sql)
{
    TDbQuery q(&con);
    q.setSql(sql);
    q.execSql();
}

// Opens the query and returns the first column of the row it stands on as an integer. Every
// caller's SELECT yields a single row.
qint64 scalar(TDbConnection& con, const QString& sql)
{
    TDbQuery q(&con);
    q.setSql(sql);
    q.open();
    return q.asInteger(q.fieldNames().first());
}

// The key the next tool gets.
qint64 nextToolId(TDbConnection& con)
{
    TDbQuery q(&con);
    // Inserting a row and reading its ToolId back shows the number the database hands out. That
    // number is compared with highestTool + 1 after the top tool was deleted.
    q.setSql(QStringLiteral("INSERT INTO tools_sklad (Article, TipId) VALUES ('NEXT-TOOL', 1)"));
    q.execSql();
    // The upper-case article is looked up in lower case, so this lookup relies on text comparing
    // without letter case in the store.
    return scalar(con, QStringLiteral("SELECT ToolId FROM tools_sklad WHERE Article = 'next-tool'"));
}

class DatabaseCopyTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    }

    // A demo store with a history on every page, some gaps in its numbers
    // and both a NULL and an empty code.
    QString demoStore(int tools = 60)
    {
        const QString file = path(QStringLiteral("demo.mdb"));
        // CreateStoreFile returns an empty string on success, so a failure prints its message.
        EXPECT_EQ(CreateStoreFile(file, tools), QString());
        TDbConnection con;
        con.open(file, QString(), false);
        highestTool = scalar(con, QStringLiteral("SELECT MAX(ToolId) AS N FROM tools_sklad"));
        // Removes the top tool's purchase rows first. The tool itself is deleted only if it holds
        // no stock in the shop or at regrinding. After that the highest number ever given is above
        // MAX(ToolId), so a copy that derived numbering from the rows would hand that number out
        // again.
        exec(con, QStringLiteral("DELETE FROM tools_zakupka WHERE ToolId = %1").arg(highestTool));
        exec(con, QStringLiteral("DELETE FROM tools_sklad WHERE ToolId = %1 AND KolvoVCehu = 0 AND "
                                 "KolvoVPeretochke = 0")
                      .arg(highestTool));
        // Tool 1 gets a NULL code and tool 2 an empty one, so the copy must keep the two apart.
        // Tool 2's mixed-case Cyrillic comment with ß is used later by the case-blind comparison
        // on the server.
        exec(con, QStringLiteral("UPDATE tools_sklad SET QRCode = NULL WHERE ToolId = 1"));
        exec(con,
             QStringLiteral("UPDATE tools_sklad SET QRCode = '', Comment = 'Фреза ЁЖ ß' WHERE ToolId = 2"));
        // A small fraction and a value near the top of the double range must survive the copy.
        exec(con, QStringLiteral("UPDATE tools_sklad SET D = 0.1, L = 1e300 WHERE ToolId = 3"));
        return file;
    }

    // Set by demoStore to the largest ToolId before that tool's deletion; the tests expect the
    // next tool to get one more.
    qint64 highestTool = 0;
};

TEST_F(DatabaseCopyTest, FileToNewFileKeepsEveryRowNumberAndNumbering)
{
    const QString from = demoStore();
    const QString to = path(QStringLiteral("copy.mdb"));
    // An empty string means success. The target must not exist beforehand, as
    // ExistingTargetFileIsLeftAsItIs shows.
    ASSERT_EQ(CopyDatabase(fileAt(from), fileAt(to)), QString());

    TDbConnection source;
    source.open(from, QString(), false);
    TDbConnection copy;
    copy.open(to, QString(), false);
    EXPECT_EQ(FirstStoreDifference(source, copy), QString());
    // The copy's search index is built: substring searches find the same tools.
    const QString search =
        QStringLiteral("SELECT COUNT(*) AS N FROM tools_sklad WHERE Article LIKE '%-00001%'");
    // Requiring more than zero keeps the equality below from passing on two empty results.
    EXPECT_GT(scalar(copy, search), 0);
    EXPECT_EQ(scalar(copy, search), scalar(source, search));
    // The number of the deleted tool is not given again.
    EXPECT_EQ(nextToolId(copy), highestTool + 1);
    EXPECT_EQ(nextToolId(source), highestTool + 1);
}

// One refused source. what becomes the test name, change is SQL that makes the store uncopyable,
// and message is a substring the error must contain.
struct RefusedSource {
    const char* what;
    const char* change; // run on the source before the copy
    const char* message;
};

class RefusedCopy : public DatabaseCopyTest, public testing::WithParamInterface<RefusedSource>
{
};

// Nothing the copy cannot carry is dropped on the way: the copy is refused
// and no target file is left behind.
TEST_P(RefusedCopy, LeavesNoTargetFile)
{
    const QString from = demoStore(10);
    {
        TDbConnection con;
        con.open(from, QString(), false);
        // The block ends this connection's lifetime before CopyDatabase opens the file.
        con.execDirect(QString::fromUtf8(GetParam().change));
    }
    const QString to = path(QStringLiteral("copy.mdb"));
    const QString error = CopyDatabase(fileAt(from), fileAt(to));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().message))) << error.toStdString();
    // The pattern matches any file whose name starts with copy.mdb, so side files next to the
    // target also count as left behind.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("copy.mdb*")}), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RefusedCopy,
    testing::Values(RefusedSource{"foreign table", "CREATE TABLE notes (a TEXT)", "notes"},
                    RefusedSource{"foreign column", "ALTER TABLE sotrudniki ADD COLUMN Phone TEXT", "Phone"},
                    RefusedSource{"text in a number",
                                  "UPDATE tools_sklad SET Kolvo = 'many' WHERE ToolId = 4",
                                  "tools_sklad.Kolvo"},
                    RefusedSource{"unreadable date",
                                  "UPDATE sotrudniki SET UDateCreation = 'yesterday' WHERE UserId = 1",
                                  "sotrudniki.UDateCreation"},
                    RefusedSource{"binary text", "UPDATE tools_sklad SET Comment = x'00ff' WHERE ToolId = 5",
                                  "tools_sklad.Comment"},
                    RefusedSource{"missing table", "DROP TABLE tools_zakupka", "tools_zakupka"}),
    [](const auto& info) {
        // gtest test names may contain only letters, digits and underscores, so spaces become
        // underscores; for example, foreign table becomes foreign_table.
        QString name = QString::fromLatin1(info.param.what);
        return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

TEST_F(DatabaseCopyTest, ExistingTargetFileIsLeftAsItIs)
{
    const QString from = demoStore(5);
    const QString to = path(QStringLiteral("copy.mdb"));
    // The existing target holds plain text, not a store. The copy must refuse without writing to
    // it.
    writeFile(QStringLiteral("copy.mdb"), "precious");
    EXPECT_TRUE(CopyDatabase(fileAt(from), fileAt(to)).contains(QStringLiteral("already exists")));
    EXPECT_EQ(readFile(QStringLiteral("copy.mdb")), QStringLiteral("precious"));
}

TEST_F(DatabaseCopyTest, ProgressShowsEveryTableOnceOrRewritesOneLine)
{
    QString lines;
    QTextStream out(&lines);
    // Without a terminal each table is printed once. The 2000 of 5000 update writes nothing, and
    // the finished count ends with a newline.
    auto plain = CopyProgressPrinter(out, false);
    plain(QStringLiteral("tools_sklad"), 2000, 5000);
    plain(QStringLiteral("tools_sklad"), 5000, 5000);
    plain(QStringLiteral("service"), 1, 1);
    EXPECT_EQ(lines, QStringLiteral("tools_sklad: 5000 of 5000 rows\nservice: 1 of 1 rows\n"));

    lines.clear();
    // On a terminal every update starts with a carriage return to rewrite the same line. Only the
    // finished table adds a newline, so there is exactly one.
    auto terminal = CopyProgressPrinter(out, true);
    terminal(QStringLiteral("tools_sklad"), 2000, 5000);
    terminal(QStringLiteral("tools_sklad"), 5000, 5000);
    EXPECT_TRUE(lines.startsWith(QStringLiteral("\rtools_sklad: 2000 of 5000 rows")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\rtools_sklad: 5000 of 5000 rows")));
    EXPECT_TRUE(lines.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(lines.count(QLatin1Char('\n')), 1);
}

class ServerCopyTest : public DatabaseCopyTest
{
protected:
    void SetUp() override
    {
        // Checked before the base SetUp, so a skipped test does none of the base setup.
        if (!PgTestServerAvailable())
            GTEST_SKIP() << "no PostgreSQL server (scripts/test starts one)";
        DatabaseCopyTest::SetUp();
    }
};

// The way a shop moves its store: a demo file to the server and back,
// compared row by row each way.
TEST_F(ServerCopyTest, FileToServerToFileKeepsEveryRow)
{
    const QString from = demoStore(300);
    TPgTestDatabase database;
    QString progress;
    QTextStream out(&progress);
    ASSERT_EQ(
        CopyDatabase(fileAt(from), serverAt(database.connectionString()), CopyProgressPrinter(out, false)),
        QString());
    // Every store table must show up in the progress text of the copy to the server.
    for (const StoreTable& table : StoreTables())
        EXPECT_TRUE(progress.contains(table.name + QStringLiteral(": "))) << table.name.toStdString();

    const QString back = path(QStringLiteral("back.mdb"));
    ASSERT_EQ(CopyDatabase(serverAt(database.connectionString()), fileAt(back)), QString());

    TDbConnection source;
    source.open(from, QString(), false);
    TDbConnection server;
    server.openServer(database.connectionString(), false);
    TDbConnection returned;
    returned.open(back, QString(), false);
    // Comparing the source with both the server and the returned file checks each direction of the
    // move.
    EXPECT_EQ(FirstStoreDifference(source, server), QString());
    EXPECT_EQ(FirstStoreDifference(source, returned), QString());
    // An empty list means no stock invariant is broken on the server copy.
    EXPECT_EQ(CheckStockInvariants(server), QStringList());

    // Text compares without letter case on the server too.
    EXPECT_EQ(
        scalar(server, QStringLiteral("SELECT COUNT(*) AS N FROM tools_sklad WHERE Comment = 'фреза ёж ß'")),
        scalar(source, QStringLiteral("SELECT COUNT(*) AS N FROM tools_sklad WHERE Comment = 'фреза ёж ß'")));
    // Every page finds the same tools on both, a tool without an article
    // included (the empty article box matches every article, not a missing one).
    exec(source, QStringLiteral("UPDATE tools_sklad SET Article = NULL WHERE ToolId = 4"));
    // Both sides get the same change so their catalogue keys stay comparable.
    exec(server, QStringLiteral("UPDATE tools_sklad SET Article = NULL WHERE ToolId = 4"));
    // Each of the five pages is queried with no article, a Latin fragment and a Cyrillic fragment.
    // SCOPED_TRACE labels any mismatch with the page number and the article.
    for (const CatalogPage page : {CatalogPage::Sklad, CatalogPage::Vidano, CatalogPage::Peretochka,
                                   CatalogPage::Spisano, CatalogPage::Zakupka}) {
        for (const QString& article : {QString(), QStringLiteral("kv"), QStringLiteral("Фр")}) {
            FilterState state;
            state.page = page;
            state.article = article;
            state.today = Clock::now().date();
            SCOPED_TRACE(int(page));
            SCOPED_TRACE(article.toStdString());
            const QList<qint64> keys = CatalogueKeys(source, state);
            EXPECT_EQ(CatalogueKeys(server, state), keys);
            // Tool 4's NULL article must not match the empty article box, yet the page must still
            // list tools.
            if (page == CatalogPage::Sklad && article.isEmpty()) {
                EXPECT_FALSE(keys.contains(4));
                EXPECT_FALSE(keys.isEmpty());
            }
        }
    }
    // Numbering goes on after the highest number ever given, on both.
    EXPECT_EQ(nextToolId(server), highestTool + 1);
    EXPECT_EQ(nextToolId(returned), highestTool + 1);
}

TEST_F(ServerCopyTest, NonEmptyServerDatabaseIsRefusedAndLeftAsItIs)
{
    const QString from = demoStore(5);
    TPgTestDatabase database;
    {
        TDbConnection con;
        con.openServer(database.connectionString(), false);
        // Any relation makes the database non-empty, even one that belongs to no store.
        con.execDirect(QStringLiteral("CREATE TABLE notes (a text)"));
    }
    const QString error = CopyDatabase(fileAt(from), serverAt(database.connectionString()));
    EXPECT_TRUE(error.contains(QStringLiteral("not empty"))) << error.toStdString();
    TDbConnection con;
    con.openServer(database.connectionString(), false);
    // Only the table that existed before remains, so the refusal created nothing.
    EXPECT_EQ(ServerDatabaseRelations(con), QStringList{QStringLiteral("public.notes")});
}

// A failure late in the copy (the housekeeping table comes last) rolls the
// whole store back: the database is as empty as before.
TEST_F(ServerCopyTest, FailedCopyLeavesTheServerDatabaseEmpty)
{
    const QString from = demoStore(50);
    {
        TDbConnection con;
        con.open(from, QString(), false);
        // 'soon' is not a readable date, so this column makes the copy fail.
        con.execDirect(QStringLiteral("UPDATE service SET TDateTime = 'soon'"));
    }
    TPgTestDatabase database;
    const QString error = CopyDatabase(fileAt(from), serverAt(database.connectionString()));
    EXPECT_TRUE(error.contains(QStringLiteral("service.TDateTime"))) << error.toStdString();
    TDbConnection con;
    con.openServer(database.connectionString(), false);
    // No relations at all means the tables created for the copy were rolled back together with
    // their rows.
    EXPECT_EQ(ServerDatabaseRelations(con), QStringList());
}

} // namespace
