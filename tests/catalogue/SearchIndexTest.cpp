// The search index changes how substring filters are answered, never what
// they answer: every filter gives the same rows, in the same order, as on a
// copy of the file without the index.
#include "Fixtures.h"
#include "QtPrinters.h"

#include "catalogue/QueryBuilder.h"
#include "data/AccessDialect.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/SearchIndex.h"

#include <QFile>

namespace
{

// One filter to run on both files: page, article text, comment lines and whether those lines are
// joined by or. indexNarrows says whether UseSearchIndex must rewrite the translated statement
// rather than return it unchanged.
struct SearchCase {
    const char* name;
    CatalogPage page;
    QString article;
    QStringList comment;
    bool commentOr = true;
    bool indexNarrows = true; // whether the index should take part
};

// The cases cover folding letter case across scripts, LIKE wildcards and quotes typed as plain
// text, pieces split by commas, runs shorter than three letters, and comment lines joined by or
// and by and. The cases with indexNarrows false expect the statement left alone: Greek sigma, a
// letter with look-alikes, and broad runs such as 'KV' and 'KV-'.
std::vector<SearchCase> searchCases()
{
    using P = CatalogPage;
    return {
        {"narrowing article", P::Sklad, u"KV-05-00"_qs, {}},
        {"article typed out", P::Sklad, u"kv-05-000101"_qs, {}},
        {"article matching nothing", P::Sklad, u"KV-99-123"_qs, {}},
        {"Cyrillic lower case", P::Sklad, u"фреза"_qs, {}},
        {"Cyrillic upper case", P::Sklad, u"ФРЕЗА"_qs, {}},
        {"Cyrillic ё", P::Sklad, u"ЁЖИК"_qs, {}},
        {"two pieces", P::Sklad, u"KV-05-000101, фрез"_qs, {}},
        {"underscore wildcard", P::Sklad, u"05-0_01"_qs, {}},
        {"percent and quote", P::Sklad, u"o'kay 100%"_qs, {}},
        {"kelvin sign folds to k", P::Sklad, u"kV-77-7"_qs, {}},
        {"old Cyrillic letter folds to в", P::Sklad, u"верх"_qs, {}},
        {"Greek sigma", P::Sklad, u"ΣΙΓΜΑ"_qs, {}, true, false},
        {"German sharp s", P::Sklad, u"STRASSE"_qs, {}},
        {"common letters walk the order", P::Sklad, u"KV"_qs, {}, true, false},
        {"one rare letter", P::Sklad, u"ф"_qs, {}},
        {"two rare letters, upper case", P::Sklad, u"ФР"_qs, {}},
        {"two letters ending a value", P::Sklad, u"ик"_qs, {}},
        {"two letters no value holds", P::Sklad, u"щъ"_qs, {}},
        {"short pieces in an or group", P::Sklad, u"ё, ФРЕЗА"_qs, {}},
        {"letter with look-alikes", P::Sklad, u"ᲀ"_qs, {}, true, false},
        {"broad article walks the order", P::Sklad, u"KV-"_qs, {}, true, false},
        {"comment lines or", P::Sklad, {}, {u"ПРОВЕРИТЬ"_qs, u"сандвик"_qs}},
        {"comment lines and", P::Sklad, {}, {u"поставщик"_qs, u"сандвик"_qs}, false},
        {"broad article, narrow comment", P::Sklad, u"KV-0"_qs, {u"переточки"_qs}},
        {"short comment line", P::Sklad, {}, {u"щ"_qs}},
        {"issued page", P::Vidano, u"KV-05-00"_qs, {}},
        {"purchase page", P::Zakupka, u"KV-05-00"_qs, {}},
    };
}

// Builds one file with 1200 generated rows plus rows made to be hard to match, then copies it to
// plain.mdb and strips the search table and triggers from the copy. Both files then hold the same
// rows and differ only in the index.
class SearchIndexTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createDatabase(1200);
        indexed.open(path(u"kervala.mdb"_qs), QString(), false);
        // Each article is a hard case: Cyrillic in both cases, ё, the two escaped code points that
        // the 'kelvin sign' and 'old Cyrillic letter' cases fold, Greek with a final sigma, ß, a
        // quote, percent and underscore, and the one-letter article 'ф'. Each gets the Comment
        // matched by the 'поставщик' and 'сандвик' cases.
        for (const char* article :
             {"ФРЕЗА концевая", "фреза торцевая", "Ёжик-фреза", "\u212AV-77-7", "\u1C80ерх-05", "ΣΙΓΜΑ-ς",
              "Straße-05", "o'kay 100% _x", "KV-05-0A01", "Метчик", "ф"})
            exec(u"INSERT INTO tools_sklad (Article, TipId, Comment) VALUES ('"_qs +
                 QString::fromUtf8(article).replace(u"'"_qs, u"''"_qs) + u"', 1, 'Поставщик: САНДВИК')"_qs);
        // A row whose Article is NULL and whose Comment is in lower case; the 'comment lines or'
        // case reaches it only through the upper-case 'ПРОВЕРИТЬ'.
        exec(u"INSERT INTO tools_sklad (Article, TipId, Comment) VALUES (NULL, 1, 'проверить')"_qs);
        // Rows change after the index was built: the triggers keep it in step.
        exec(u"UPDATE tools_sklad SET Article = 'фреза-05-0001' WHERE ToolId = 7"_qs);
        // The delete goes through its trigger as well; the copy below is made after it, so
        // plain.mdb sees the same rows.
        exec(u"DELETE FROM tools_sklad WHERE ToolId = 8"_qs);

        // Made after every change, so the only difference between the two files is the index.
        ASSERT_TRUE(QFile::copy(path(u"kervala.mdb"_qs), path(u"plain.mdb"_qs)));
        plain.open(path(u"plain.mdb"_qs), QString(), false);
        // As a file from before the index: no table, no triggers.
        for (const char* trigger : {"insert", "delete", "update"})
            plain.execDirect(u"DROP TRIGGER "_qs + kSearchTable + u'_' + QString::fromLatin1(trigger));
        // The table goes after its triggers. Their names are kSearchTable joined with '_insert',
        // '_delete' and '_update'.
        plain.execDirect(u"DROP TABLE "_qs + kSearchTable);
    }

    // Changes go through the indexed connection only; they reach plain.mdb only when made before
    // the copy in SetUp.
    void exec(const QString& sql)
    {
        TDbQuery q(&indexed);
        q.setSql(sql);
        q.execSql();
    }

    // Every row and column is read into plain values, so the results of the two connections
    // compare with == in order, column by column.
    static std::vector<QList<QVariant>> rows(TDbConnection& con, const QString& sql)
    {
        TDbQuery q(&con);
        q.setSql(sql);
        q.open();
        std::vector<QList<QVariant>> result;
        for (int r = 0; r < q.recordCount(); ++r) {
            QList<QVariant> row;
            for (int c = 0; c < q.fieldNames().size(); ++c)
                row << q.valueAt(r, c);
            result.push_back(row);
        }
        return result;
    }

    TDbConnection indexed;
    TDbConnection plain;
};

TEST_F(SearchIndexTest, EveryFilterGivesTheSameRowsInTheSameOrder)
{
    for (const SearchCase& c : searchCases()) {
        SCOPED_TRACE(c.name);
        FilterState state;
        state.page = c.page;
        state.article = c.article;
        state.comment = c.comment;
        state.commentOr = c.commentOr;
        state.today = QDate(2026, 12, 12);
        const QString sql = BuildCatalogueQuery(state);
        // The same untranslated SQL runs on both files, so equal vectors mean the index changed
        // neither which rows come back nor their order.
        const auto expected = rows(plain, sql);
        const auto actual = rows(indexed, sql);
        EXPECT_EQ(actual.size(), expected.size());
        EXPECT_TRUE(actual == expected);
        const QString translated = TranslateAccessSql(sql);
        // UseSearchIndex returns its input unchanged when it does not use the index, so a
        // different string means the index took part. The call with true as the third argument
        // must agree.
        EXPECT_EQ(UseSearchIndex(indexed.handle(), translated) != translated, c.indexNarrows);
        EXPECT_EQ(UseSearchIndex(indexed.handle(), translated, true) != translated, c.indexNarrows);
        // Without the index the layer runs the statement as it is.
        EXPECT_EQ(UseSearchIndex(plain.handle(), translated), translated);
    }
}

// Checks concrete rows, sorted so that order does not matter, including the article set by the
// UPDATE in SetUp and the two escaped articles found from their plain look-alikes.
TEST_F(SearchIndexTest, FiltersFindTheTrickyRows)
{
    const auto articles = [this](const QString& article) {
        FilterState state;
        state.article = article;
        QStringList found;
        // Column 1 of the catalogue query is read as the article, as the expected lists show.
        for (const auto& row : rows(indexed, BuildCatalogueQuery(state)))
            found << row[1].toString();
        found.sort();
        return found;
    };
    EXPECT_EQ(articles(u"фреза"_qs), (QStringList{u"Ёжик-фреза"_qs, u"ФРЕЗА концевая"_qs,
                                                  u"фреза торцевая"_qs, u"фреза-05-0001"_qs}));
    EXPECT_EQ(articles(u"kV-77-7"_qs), QStringList{u"\u212AV-77-7"_qs});
    EXPECT_EQ(articles(u"верх"_qs), QStringList{u"\u1C80ерх-05"_qs});
    // Runs shorter than a trigram, at the end of a value or the whole value.
    EXPECT_EQ(articles(u"ИК"_qs), (QStringList{u"Ёжик-фреза"_qs, u"Метчик"_qs}));
    // Five: the four articles holding 'фреза' and the one-letter article 'ф'.
    EXPECT_EQ(articles(u"ф"_qs).size(), 5);
    EXPECT_TRUE(articles(u"ф"_qs).contains(u"ф"_qs));
}

// Rebuilds the search table, its insert trigger and the stock order index in the old shape. It
// then checks that a one-letter search is left alone on that file, and that the next open upgrades
// the file.
TEST_F(SearchIndexTest, AnIndexFromBeforeShortRunsIsBuiltAnew)
{
    plain.close();
    {
        TDbConnection old;
        old.open(path(u"kervala.mdb"_qs), QString(), false);
        // As the index was first made: values unpadded, filled by 'rebuild'; the stock order without filter
        // columns.
        for (const char* trigger : {"insert", "delete", "update"})
            old.execDirect(u"DROP TRIGGER "_qs + kSearchTable + u'_' + QString::fromLatin1(trigger));
        old.execDirect(u"DROP TABLE "_qs + kSearchTable);
        old.execDirect(
            u"CREATE VIRTUAL TABLE tools_sklad_search USING fts5(Article, Plastin, Primen, Comment, "
            u"content='tools_sklad', content_rowid='ToolId', tokenize='trigram')"_qs);
        old.execDirect(u"INSERT INTO tools_sklad_search(tools_sklad_search) VALUES ('rebuild')"_qs);
        old.execDirect(
            u"CREATE TRIGGER tools_sklad_search_insert AFTER INSERT ON tools_sklad BEGIN INSERT INTO "
            u"tools_sklad_search(rowid, Article, Plastin, Primen, Comment) VALUES (new.ToolId, "
            u"new.Article, new.Plastin, new.Primen, new.Comment); END"_qs);
        old.execDirect(u"DROP INDEX idx_tools_sklad_StockOrder"_qs);
        old.execDirect(u"CREATE INDEX idx_tools_sklad_StockOrder ON tools_sklad (D DESC, RL DESC, FL DESC, L "
                       u"DESC, R1 DESC, PA DESC, P DESC, Z DESC, PlnR ASC, RROt ASC)"_qs);
        // Until the file is upgraded the index is asked for trigrams only.
        const QString shortRun = TranslateAccessSql(BuildCatalogueQuery([] {
            FilterState state;
            state.article = u"ф"_qs;
            return state;
        }()));
        EXPECT_EQ(UseSearchIndex(old.handle(), shortRun), shortRun);
    }
    // Reopening the indexed connection is what meets the old shape here; the checks below show the
    // file was upgraded.
    indexed.close();
    indexed.open(path(u"kervala.mdb"_qs), QString(), false);
    // The rebuilt stock order index names Article, unlike the one created above.
    EXPECT_TRUE(rows(indexed, u"SELECT sql FROM sqlite_master WHERE name = 'idx_tools_sklad_StockOrder'"_qs)
                    .front()
                    .front()
                    .toString()
                    .contains(u"Article"_qs));
    FilterState state;
    state.article = u"ф"_qs;
    const QString sql = TranslateAccessSql(BuildCatalogueQuery(state));
    EXPECT_NE(UseSearchIndex(indexed.handle(), sql), sql);
    // Five, the same rows FiltersFindTheTrickyRows counts for 'ф'.
    EXPECT_EQ(rows(indexed, sql).size(), 5u);
}

// plain.mdb lacks the search table, so opening it builds the table. Progress starts at 0 and ends
// with done equal to total. The new triggers keep the table in step with an insert, and a second
// open reports nothing.
TEST_F(SearchIndexTest, AFileWithoutTheIndexGetsItOnItsFirstConnection)
{
    indexed.close();
    plain.close();
    std::vector<std::pair<qint64, qint64>> reports;
    // reports is a local captured by reference; the scope guard clears the callback so no later
    // test writes into it.
    SetSearchIndexProgress([&reports](qint64 done, qint64 total) { reports.emplace_back(done, total); });
    const auto resetProgress = qScopeGuard([] { SetSearchIndexProgress({}); });

    TDbConnection con;
    con.open(path(u"plain.mdb"_qs), QString(), false);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().first, 0);
    EXPECT_EQ(reports.back().first, reports.back().second);
    EXPECT_GT(reports.back().second, 1200);
    // An FTS5 MATCH limited to the Article column; four rows hold 'фреза', as in
    // FiltersFindTheTrickyRows.
    EXPECT_EQ(
        rows(
            con,
            u"SELECT count(*) FROM tools_sklad_search WHERE tools_sklad_search MATCH 'Article : \"фреза\"'"_qs)
            .front()
            .front()
            .toInt(),
        4);
    // The triggers came with it.
    TDbQuery q(&con);
    q.setSql(u"INSERT INTO tools_sklad (Article, TipId) VALUES ('новая фреза', 1)"_qs);
    q.execSql();
    EXPECT_EQ(
        rows(
            con,
            u"SELECT count(*) FROM tools_sklad_search WHERE tools_sklad_search MATCH 'Article : \"фреза\"'"_qs)
            .front()
            .front()
            .toInt(),
        5);
    // Cleared so that only reports from the reopen below are counted.
    reports.clear();
    con.close();
    con.open(path(u"plain.mdb"_qs), QString(), false);
    EXPECT_TRUE(reports.empty()); // built once
}

} // namespace

// A connection keeps the statements of its searches; what they found out
// about the file must follow changes made since, by any program.
TEST_F(SearchIndexTest, KeptSearchStatementsFollowTheFile)
{
    FilterState state;
    state.article = u"фреза"_qs;
    const QString sql = BuildCatalogueQuery(state);
    const QString translated = TranslateAccessSql(sql);
    // The untranslated statement runs through the connection, which answers it with the search
    // statements it keeps.
    const auto articles = [&sql](TDbConnection& con) {
        QStringList found;
        for (const auto& row : rows(con, sql))
            found << row[1].toString();
        return found;
    };
    // Searched once while the file has no index.
    EXPECT_EQ(articles(plain).size(), 4);
    // The connection's kept statements are passed in place of a handle; while the file has no
    // index they leave the statement alone.
    EXPECT_EQ(UseSearchIndex(plain.searchStatements(), translated), translated);

    // Another program's first connection gives the file its index, then adds a tool.
    {
        TDbConnection other;
        other.open(path(u"plain.mdb"_qs), QString(), false);
        TDbQuery q(&other);
        q.setSql(u"INSERT INTO tools_sklad (Article, TipId) VALUES ('фреза новая', 1)"_qs);
        q.execSql();
    }
    // The same kept statements now rewrite the search, since the other connection gave the file
    // its index.
    EXPECT_NE(UseSearchIndex(plain.searchStatements(), translated, true), translated);
    // Five: the four 'фреза' articles and 'фреза новая', inserted by the other connection.
    EXPECT_EQ(articles(plain).size(), 5);
    EXPECT_TRUE(articles(plain).contains(u"фреза новая"_qs));

    // Opened again, the connection prepares them anew on its new handle.
    plain.close();
    plain.open(path(u"plain.mdb"_qs), QString(), false);
    EXPECT_EQ(articles(plain).size(), 5);
    EXPECT_NE(UseSearchIndex(plain.searchStatements(), translated, true), translated);
}
