/*
 * Checks the trigram indexes kept on the text columns of the server's tools_sklad. A new or copied
 * store gets all four, a database with LC_CTYPE "C" gets none, and a role that may not make them
 * still connects and logs why. A store that lost them gets them back on its next connection and
 * reports progress. CatalogueKeys on the server must return the same keys as on the source file,
 * and EXPLAIN must show the indexes in use.
 */
#include "CatalogueKeys.h"
#include "Fixtures.h"
#include "PgTestServer.h"
#include "QtPrinters.h"

#include "app/ProgramFolder.h"
#include "data/CopyDatabase.h"
#include "data/DatabaseLocation.h"
#include "data/FirstInstall.h"
#include "data/SearchIndex.h"

#include <algorithm>

namespace
{

// Runs a statement that returns no rows.
void exec(TDbConnection& con, const QString& sql)
{
    TDbQuery q(&con);
    q.setSql(sql);
    q.execSql();
}

// The server's trigram indexes on the catalogue's text, by name.
QStringList trigramIndexes(const QString& connectionString)
{
    // Opening this connection is itself enough to rebuild missing indexes, which the last test
    // relies on. ORDER BY 1 sorts the names the way kIndexes lists them.
    TDbConnection con;
    con.openServer(connectionString, false);
    TDbQuery q(&con);
    q.setSql(QStringLiteral("SELECT indexname AS Name FROM pg_indexes WHERE tablename = 'tools_sklad' AND "
                            "indexdef LIKE '%gin_trgm_ops%' ORDER BY 1"));
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.asString(QStringLiteral("Name"));
    return names;
}

// Alphabetical order, to match the sorted query.
const QStringList kIndexes{
    QStringLiteral("tools_sklad_article_trgm"), QStringLiteral("tools_sklad_comment_trgm"),
    QStringLiteral("tools_sklad_plastin_trgm"), QStringLiteral("tools_sklad_primen_trgm")};

class ServerSearchIndexTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        if (!PgTestServerAvailable())
            GTEST_SKIP() << "no PostgreSQL server (scripts/test starts one)";
        ProgramFolderTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    }
};

TEST_F(ServerSearchIndexTest, NewServerStoreHasTheIndexes)
{
    TPgTestDatabase database;
    ASSERT_EQ(CreateServerDatabase(database.connectionString()), QString());
    EXPECT_EQ(trigramIndexes(database.connectionString()), kIndexes);
}

// A database whose character type folds letters otherwise than the text
// collation (here "C", which folds no Cyrillic) would make an index that
// misses rows; it gets none, and the search still finds every row.
TEST_F(ServerSearchIndexTest, DatabaseThatFoldsLettersOtherwiseGetsNoIndex)
{
    // The owner's name only seeds a unique one. The "_c" database is made and dropped by hand
    // through the postgres maintenance database.
    const TPgTestDatabase owner; // only for a unique name
    const QString name = owner.name() + QStringLiteral("_c");
    const auto maintenance = [](const QString& sql) {
        TDbConnection server;
        server.openServer(QStringLiteral("dbname=postgres"), false);
        exec(server, sql);
    };
    // template0 is used because PostgreSQL needs it for a locale unlike the default template's;
    // LC_CTYPE 'C' leaves Cyrillic unfolded.
    maintenance(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
            .arg(name));
    const QString connection = QStringLiteral("dbname=") + name;
    ASSERT_EQ(CreateServerDatabase(connection), QString());
    {
        TDbConnection con;
        con.openServer(connection, false);
        exec(con, QStringLiteral("INSERT INTO tools_sklad (Article, TipId) VALUES ('ФРЕЗА-1', 1)"));
        FilterState state;
        state.article = QStringLiteral("фреза");
        state.today = Clock::now().date();
        // An upper-case article is found by a lower-case filter, so the search works without the
        // index.
        EXPECT_EQ(CatalogueKeys(con, state).size(), 1);
    }
    EXPECT_EQ(trigramIndexes(connection), QStringList());
    // Leaving out the index must log no error.
    EXPECT_EQ(readFile(QStringLiteral("Err.log")), QString());
    // WITH (FORCE) ends any session still open on the database before it is dropped.
    maintenance(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
}

// A workstation whose role may not make the indexes still connects, and
// says why the search stays slow.
TEST_F(ServerSearchIndexTest, RoleThatMayNotMakeTheIndexesConnectsWithout)
{
    TPgTestDatabase database;
    ASSERT_EQ(CreateServerDatabase(database.connectionString()), QString());
    const QString role = database.name() + QStringLiteral("_clerk");
    {
        TDbConnection owner;
        owner.openServer(database.connectionString(), false);
        // The indexes are dropped so that the clerk's connection would have to remake them, and
        // the role may only read.
        for (const QString& index : kIndexes)
            exec(owner, QStringLiteral("DROP INDEX ") + index);
        exec(owner, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clerk'").arg(role));
        exec(owner, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(role));
    }
    TDbConnection clerk;
    ASSERT_NO_THROW(clerk.openServer(
        database.connectionString() + QStringLiteral(" user=%1 password=clerk").arg(role), false));
    // The log names the table whose search stays without an index.
    EXPECT_TRUE(readFile(QStringLiteral("Err.log")).contains(QStringLiteral("tools_sklad")))
        << readFile(QStringLiteral("Err.log")).toStdString();
    clerk.close();
    {
        TDbConnection owner;
        owner.openServer(database.connectionString(), false);
        // The role's grants must go before the role itself can be dropped.
        exec(owner, QStringLiteral("DROP OWNED BY %1").arg(role));
        exec(owner, QStringLiteral("DROP ROLE %1").arg(role));
    }
    // The owner's connection inside trigramIndexes remakes the indexes.
    EXPECT_EQ(trigramIndexes(database.connectionString()), kIndexes);
}

// Letters of several alphabets in either case, found on the server through
// the index exactly as in the file; a store that lost its indexes (made
// before them) gets them back on its next connection.
TEST_F(ServerSearchIndexTest, CopiedStoreFindsTheFilesRowsThroughTheIndex)
{
    const QString file = path(QStringLiteral("store.mdb"));
    ASSERT_EQ(CreateStoreFile(file, 60), QString());
    {
        TDbConnection con;
        con.open(file, QString(), false);
        // Mixed alphabets and cases, LIKE wildcards and a quote go into the first eight tools.
        // Comment takes the upper-cased article, and each quote is doubled for the SQL literal.
        const char* articles[] = {"ФРЕЗА концевая KV-X",
                                  "фреза ёлка kv-y",
                                  "Ёж-Straße",
                                  "ёЖ-ß",
                                  "ΔΈΛΤΑ-7",
                                  "δέλτα-8",
                                  "100%_x",
                                  "Kv'05"};
        for (int i = 0; i < int(std::size(articles)); ++i)
            exec(con,
                 QStringLiteral("UPDATE tools_sklad SET Article = '%1', Comment = '%2' WHERE ToolId = %3")
                     .arg(QString::fromUtf8(articles[i]).replace(QLatin1Char('\''), QStringLiteral("''")),
                          QString::fromUtf8(articles[i])
                              .toUpper()
                              .replace(QLatin1Char('\''), QStringLiteral("''")))
                     .arg(i + 1));
    }
    TPgTestDatabase database;
    ASSERT_EQ(CopyDatabase({DbEngine::Sqlite, file}, {DbEngine::PostgreSql, database.connectionString()}),
              QString());
    // Copying to the server also builds the indexes.
    EXPECT_EQ(trigramIndexes(database.connectionString()), kIndexes);

    {
        TDbConnection server;
        server.openServer(database.connectionString(), false);
        for (const QString& index : kIndexes)
            exec(server, QStringLiteral("DROP INDEX ") + index);
    }
    QList<std::pair<qint64, qint64>> progress;
    SetSearchIndexProgress([&](qint64 done, qint64 total) { progress.append({done, total}); });
    // This connection remakes the dropped indexes and reports progress through the hook set just
    // before it; the hook is cleared right after.
    const QStringList remade = trigramIndexes(database.connectionString());
    SetSearchIndexProgress({});
    ASSERT_EQ(remade, kIndexes);
    // At least three reports, the first with nothing done and the last with done equal to total.
    ASSERT_GT(progress.size(), 2);
    EXPECT_EQ(progress.first().first, 0);
    EXPECT_EQ(progress.last().first, progress.last().second) << "the progress window stays open";

    TDbConnection source;
    source.open(file, QString(), false);
    TDbConnection server;
    server.openServer(database.connectionString(), false);
    // The terms come in other cases, with wildcards, a quote, a comma and one that matches
    // nothing. Each must find the same keys on both stores, by article and by comment.
    for (const QString& text :
         {QStringLiteral("фреза"), QStringLiteral("ФРЕЗ"), QStringLiteral("ЁЖ"), QStringLiteral("kv-x"),
          QStringLiteral("KV"), QStringLiteral("strasse"), QStringLiteral("STRAßE"), QStringLiteral("Δέλτα"),
          QStringLiteral("%"), QStringLiteral("_x"), QStringLiteral("V'0"), QStringLiteral("ЁЛКА,δέλ"),
          QStringLiteral("zz-404")}) {
        SCOPED_TRACE(text.toStdString());
        FilterState byArticle;
        byArticle.article = text;
        byArticle.today = Clock::now().date();
        EXPECT_EQ(CatalogueKeys(server, byArticle), CatalogueKeys(source, byArticle));
        FilterState byComment;
        byComment.comment = {text};
        byComment.today = byArticle.today;
        EXPECT_EQ(CatalogueKeys(server, byComment), CatalogueKeys(source, byComment));
    }

    // The statement the program sends is the one the index answers.
    exec(server, QStringLiteral("SET enable_seqscan = off"));
    TDbQuery plan(&server);
    plan.setSql(
        QStringLiteral("EXPLAIN SELECT ToolId FROM tools_sklad WHERE tools_sklad.Article LIKE '%фреза%' "
                       "OR tools_sklad.Comment LIKE '%ёлка%' OR tools_sklad.Plastin LIKE '%CNMG%' OR "
                       "tools_sklad.Primen LIKE '%сталь%'"));
    plan.open();
    QString text;
    for (; !plan.eof(); plan.next())
        text += plan.valueAt(plan.recNo(), 0).toString() + QLatin1Char('\n');
    for (const QString& index : kIndexes)
        EXPECT_TRUE(text.contains(index)) << text.toStdString();
}

} // namespace
