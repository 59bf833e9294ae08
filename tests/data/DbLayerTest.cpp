#include "Fixtures.h"
#include "PgTestServer.h"
#include "QtPrinters.h"

#include "data/DbError.h"
#include "data/SqliteFunctions.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>

#include <memory>

#include <unistd.h>

namespace
{

// A first-install store opened on dm1: a file beside the program, or a
// database of its own on the test server.
class DbLayerTest : public ProgramFolderTest, public ::testing::WithParamInterface<DbEngine>
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (GetParam() == DbEngine::PostgreSql) {
            if (!PgTestServerAvailable())
                GTEST_SKIP() << "no PostgreSQL test server (run scripts/test)";
            server = std::make_unique<TPgTestDatabase>();
            ASSERT_EQ(CreateServerDatabase(server->connectionString()), QString());
        } else {
            createDatabase();
        }
        createProgramObjects();
        dm1->fdCon1.open(location(), false);
    }

    DatabaseLocation location() const
    {
        if (server)
            return {DbEngine::PostgreSql, server->connectionString()};
        return {DbEngine::Sqlite, path(QStringLiteral("kervala.mdb"))};
    }

    void exec(const QString& sql)
    {
        dm1->fdc1.setSql(sql);
        dm1->fdc1.execSql();
    }

    QStringList column(const QString& sql, const QString& field)
    {
        TDbQuery& q = dm1->fdq1;
        q.setSql(sql);
        q.open();
        QStringList values;
        for (; !q.eof(); q.next())
            values << q.asString(field);
        return values;
    }

    qint64 addTool(const QString& article, int kolvo = 0)
    {
        TDbQuery& c = dm1->fdc1;
        c.setSql(QStringLiteral("INSERT INTO tools_sklad (Article, TipId, Kolvo, DateLastUse, Arhiv) "
                                "VALUES (:pArticle, 1, :pKolvo, NOW(), :pArhiv)"));
        c.setString(QStringLiteral("pArticle"), article);
        c.setInteger(QStringLiteral("pKolvo"), kolvo);
        c.setBoolean(QStringLiteral("pArhiv"), false);
        c.execSql();
        return c.lastInsertId();
    }

    std::unique_ptr<TPgTestDatabase> server;
};

INSTANTIATE_TEST_SUITE_P(Engines, DbLayerTest, ::testing::Values(DbEngine::Sqlite, DbEngine::PostgreSql),
                         [](const auto& info) {
                             return info.param == DbEngine::Sqlite ? "Sqlite" : "PostgreSql";
                         });

TEST_P(DbLayerTest, NowAndDateValueFollowTheProgramClock)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)));
    addTool(QStringLiteral("GM-12"));
    EXPECT_EQ(column(QStringLiteral(
                         "SELECT DateLastUse, DateValue(DateLastUse) AS D0, NOW() AS N FROM tools_sklad"),
                     QStringLiteral("D0")),
              QStringList{QStringLiteral("2026-03-10 00:00:00")});
    EXPECT_EQ(dm1->fdq1.asDateTime(QStringLiteral("DateLastUse")),
              QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)));
    EXPECT_EQ(dm1->fdq1.asString(QStringLiteral("N")), QStringLiteral("2026-03-10 14:05:09"));
    EXPECT_EQ(
        column(QStringLiteral("SELECT Article FROM tools_sklad WHERE DateLastUse BETWEEN #2026-03-10# AND "
                              "#2026-03-10 23:59:59#"),
               QStringLiteral("Article")),
        QStringList{QStringLiteral("GM-12")});
}

TEST_P(DbLayerTest, TextComparisonAndLikeIgnoreCaseInEveryAlphabet)
{
    for (const char* article : {"ФРЕЗА-10", "фреза-12", "Сверло Ø5", "gm-12", "ЁЛКА"})
        addTool(QString::fromUtf8(article));
    const QString sql = QStringLiteral("SELECT Article FROM tools_sklad WHERE %1 ORDER BY Article");
    EXPECT_EQ(column(sql.arg(QStringLiteral("Article='фреза-10'")), QStringLiteral("Article")),
              QStringList{QStringLiteral("ФРЕЗА-10")});
    EXPECT_EQ(column(sql.arg(QStringLiteral("Article LIKE '%ФрЕз%'")), QStringLiteral("Article")),
              (QStringList{QStringLiteral("ФРЕЗА-10"), QStringLiteral("фреза-12")}));
    EXPECT_EQ(column(sql.arg(QStringLiteral("Article LIKE 'GM%'")), QStringLiteral("Article")),
              QStringList{QStringLiteral("gm-12")});
    EXPECT_EQ(column(sql.arg(QStringLiteral("Article LIKE '%ёлка'")), QStringLiteral("Article")),
              QStringList{QStringLiteral("ЁЛКА")});
    EXPECT_EQ(column(sql.arg(QStringLiteral("Article LIKE 'сверло _5'")), QStringLiteral("Article")),
              QStringList{QStringLiteral("Сверло Ø5")});
    // Sorting ignores case too: "фреза-12" sorts after "ФРЕЗА-10".
    EXPECT_EQ(column(sql.arg(QStringLiteral("Article LIKE '%-1%'")), QStringLiteral("Article")),
              (QStringList{QStringLiteral("gm-12"), QStringLiteral("ФРЕЗА-10"), QStringLiteral("фреза-12")}));
}

TEST(LikeNoCaseTest, Wildcards)
{
    EXPECT_TRUE(LikeNoCase(QStringLiteral("%a%b%"), QStringLiteral("xxAyyBzz")));
    EXPECT_FALSE(LikeNoCase(QStringLiteral("%a%b"), QStringLiteral("xxAyyBzz")));
    EXPECT_TRUE(LikeNoCase(QStringLiteral("a\\%"), QStringLiteral("A%"), QLatin1Char('\\')));
    EXPECT_FALSE(LikeNoCase(QStringLiteral("a\\%"), QStringLiteral("Ab"), QLatin1Char('\\')));
    EXPECT_TRUE(LikeNoCase(QStringLiteral(""), QStringLiteral("")));
    EXPECT_FALSE(LikeNoCase(QStringLiteral("_"), QStringLiteral("")));
}

TEST_P(DbLayerTest, RowsComeInTheFilesOrderAcrossAlphabetsAndNulls)
{
    // Code points of the case-folded text: Latin before Cyrillic, "ё" after "я",
    // "_" before letters and "~" after them.
    const QStringList sorted{
        QStringLiteral("_x"),        QStringLiteral("Ab"),       QStringLiteral("apple"),
        QStringLiteral("gm-12"),     QStringLiteral("Zeta"),     QStringLiteral("~y"),
        QStringLiteral("Сверло Ø5"), QStringLiteral("ФРЕЗА-10"), QStringLiteral("фреза-12"),
        QStringLiteral("Яблоко"),    QStringLiteral("ёж"),       QStringLiteral("ЁЛКА")};
    for (qsizetype i = sorted.size() - 1; i >= 0; --i)
        addTool(sorted[i]);
    EXPECT_EQ(
        column(QStringLiteral("SELECT Article FROM tools_sklad ORDER BY Article"), QStringLiteral("Article")),
        sorted);
    EXPECT_EQ(column(QStringLiteral("SELECT TOP 2 Article FROM tools_sklad WHERE Article>='яблоко' ORDER BY "
                                    "Article DESC"),
                     QStringLiteral("Article")),
              (QStringList{QStringLiteral("ЁЛКА"), QStringLiteral("ёж")}));

    // A missing size sorts first going up and last going down, as in the file.
    exec(QStringLiteral("UPDATE tools_sklad SET D=3 WHERE Article='APPLE'"));
    exec(QStringLiteral("UPDATE tools_sklad SET D=5 WHERE Article='zeta'"));
    const QString bySize =
        QStringLiteral("SELECT Article FROM tools_sklad WHERE Article LIKE '%A%' ORDER BY D %1, Article");
    EXPECT_EQ(column(bySize.arg(QStringLiteral("DESC")), QStringLiteral("Article")),
              (QStringList{QStringLiteral("Zeta"), QStringLiteral("apple"), QStringLiteral("Ab")}));
    EXPECT_EQ(column(bySize.arg(QStringLiteral("ASC")), QStringLiteral("Article")),
              (QStringList{QStringLiteral("Ab"), QStringLiteral("apple"), QStringLiteral("Zeta")}));
}

TEST_P(DbLayerTest, InsertsGiveTheirKeyAndColumnsKeepTheirSpelling)
{
    const qint64 first = addTool(QStringLiteral("A-1"));
    EXPECT_EQ(addTool(QStringLiteral("A-2")), first + 1);
    exec(QStringLiteral("DELETE FROM tools_sklad WHERE ToolId=") + QString::number(first + 1));
    // A deleted key is never given again.
    EXPECT_EQ(addTool(QStringLiteral("A-3")), first + 2);

    TDbQuery& q = dm1->fdq1;
    q.setSql(
        QStringLiteral("SELECT T.Tip AS TipName, tools_sklad.* FROM tools_sklad LEFT JOIN tools_tip AS T ON "
                       "tools_sklad.TipId = T.TipId"));
    q.open();
    EXPECT_EQ(q.fieldNames().mid(0, 4), (QStringList{QStringLiteral("TipName"), QStringLiteral("ToolId"),
                                                     QStringLiteral("Article"), QStringLiteral("TipId")}));
    EXPECT_TRUE(q.fieldNames().contains(QStringLiteral("KolvoVPeretochke")));
}

TEST_P(DbLayerTest, TypedParametersBindNullsAndFieldsAreFoundByName)
{
    TDbQuery& c = dm1->fdc1;
    c.setSql(QStringLiteral("INSERT INTO tools_sklad (Article, TipId, D, Z, DateLastUse, Arhiv) "
                            "VALUES (:pArticle, :pTipId, :pD, :pZ, :pDate, :pArhiv)"));
    c.setString(QStringLiteral("pArticle"), QStringLiteral("A-1"));
    c.setInteger(QStringLiteral("pTipId"), 3);
    c.setFloat(QStringLiteral("pD"), std::nullopt);
    c.setInteger(QStringLiteral("pZ"), std::nullopt);
    c.setDate(QStringLiteral("pDate"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    c.setBoolean(QStringLiteral("pArhiv"), true);
    EXPECT_EQ(c.execSql(), 1);

    TDbQuery& q = dm1->fdq1;
    q.setSql(QStringLiteral("SELECT T.*, tools_sklad.* FROM tools_sklad LEFT JOIN tools_tip AS T ON "
                            "tools_sklad.TipId = T.TipId"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_TRUE(q.isNull(QStringLiteral("d")));
    EXPECT_TRUE(q.isNull(QStringLiteral("Z")));
    EXPECT_EQ(q.asInteger(QStringLiteral("z")), 0);
    EXPECT_TRUE(q.asBoolean(QStringLiteral("ARHIV")));
    EXPECT_EQ(q.asString(QStringLiteral("tip")), QStringLiteral("Фасочная фреза"));
    EXPECT_EQ(q.asString(QStringLiteral("DateLastUse")), QStringLiteral("2026-01-02 03:04:05"));
    // Both tables have TipId; the first column of that name counts.
    EXPECT_EQ(q.fieldIndex(QStringLiteral("TipId")), 0);
    EXPECT_THROW(q.value(QStringLiteral("NoSuchField")), DbError);

    c.setSql(QStringLiteral("UPDATE tools_sklad SET Kolvo=:pKolvo WHERE ToolId=:pToolId"));
    c.setInteger(QStringLiteral("pKolvo"), 1);
    EXPECT_THROW(c.execSql(), DbError); // pToolId not given
}

// Texts that differ only in their parameters' names run as one prepared
// statement; each binds the names it was given.
TEST_P(DbLayerTest, TextsDifferingOnlyInParameterNamesBindTheirOwn)
{
    const qint64 id = addTool(QStringLiteral("A-1"));
    TDbQuery& q = dm1->fdq1;
    for (const char* name : {"pId", "pToolId", "pId"}) {
        const QString parameter = QLatin1String(name);
        q.setSql(QStringLiteral("SELECT Article FROM tools_sklad WHERE ToolId=:") + parameter);
        q.setInteger(parameter, id);
        ASSERT_NO_THROW(q.open()) << name;
        EXPECT_EQ(q.asString(QStringLiteral("Article")), QStringLiteral("A-1")) << name;
    }
}

TEST_P(DbLayerTest, RollbackLeavesNothingAndCommitKeeps)
{
    dm1->fdCon1.startTransaction();
    addTool(QStringLiteral("ROLLED-BACK"));
    dm1->fdCon1.rollback();
    dm1->fdCon1.startTransaction();
    addTool(QStringLiteral("KEPT"));
    dm1->fdCon1.commit();
    EXPECT_EQ(column(QStringLiteral("SELECT Article FROM tools_sklad"), QStringLiteral("Article")),
              QStringList{QStringLiteral("KEPT")});
    EXPECT_FALSE(dm1->fdCon1.inTransaction());
}

TEST_P(DbLayerTest, StatementsOfTheProgramRunUnchanged)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    addTool(QStringLiteral("GM-12"), 5);
    exec(QStringLiteral("UPDATE tools_sklad SET KolvoRed=6, KolvoYellow=8, KolvoGreen=10"));
    exec(QStringLiteral("INSERT INTO tools_vidano (ToolId, OperatorId, KladovshikId, WorkPlace, PartName, "
                        "KolvoVidano, DateOper) VALUES (1, 1, 1, 'Цех', 'Вал', 2, NOW())"));

    TDbQuery& c = dm1->fdc1;
    c.setSql(
        QStringLiteral("UPDATE tools_sklad SET Kolvo=Kolvo-:pKolvoVidat, KolvoNew=KolvoNew-:pKolvoNewVidat, "
                       "KolvoVCehu=KolvoVCehu+:pKolvoVidat, DateLastUse=NOW(), Arhiv=:pArhiv WHERE "
                       "ToolId=:pToolId"));
    c.setInteger(QStringLiteral("pKolvoVidat"), 2);
    c.setInteger(QStringLiteral("pKolvoNewVidat"), 0);
    c.setBoolean(QStringLiteral("pArhiv"), false);
    c.setInteger(QStringLiteral("pToolId"), 1);
    c.execSql();

    exec(QStringLiteral("DELETE FROM tools_zakupka"));
    exec(QStringLiteral("INSERT INTO tools_zakupka (ToolId, FlagRed, FlagYellow, KolvoKupit) SELECT ToolId, "
                        "Kolvo<=KolvoRed, Kolvo<=KolvoYellow, KolvoGreen-Kolvo FROM tools_sklad WHERE "
                        "Kolvo<=KolvoYellow AND Arhiv=False"));
    EXPECT_EQ(
        column(QStringLiteral("SELECT FlagRed, FlagYellow, KolvoKupit FROM tools_zakupka WHERE FlagRed=TRUE"),
               QStringLiteral("KolvoKupit")),
        QStringList{QStringLiteral("7")});

    const QString userTools = QStringLiteral("SELECT TOP 300 tools_vidano.KolvoVidano, "
                                             "DateValue(tools_vidano.DateOper) AS DateOper, tools_sklad.*, "
                                             "tools_tip.Tip FROM (tools_vidano LEFT JOIN tools_sklad ON "
                                             "tools_vidano.ToolId = tools_sklad.ToolId) LEFT "
                                             "JOIN tools_tip ON tools_sklad.TipId = tools_tip.TipId WHERE "
                                             "tools_vidano.OperatorId=:pOperatorId ORDER BY "
                                             "tools_sklad.Article");
    TDbQuery& q = dm1->fdq1;
    q.setSql(userTools);
    q.setInteger(QStringLiteral("pOperatorId"), 1);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.asString(QStringLiteral("DateOper")), QStringLiteral("2026-03-10 00:00:00"));
    EXPECT_EQ(q.asInteger(QStringLiteral("Kolvo")), 3);
    EXPECT_EQ(q.asInteger(QStringLiteral("KolvoVCehu")), 2);

    const QString movements = QStringLiteral(
        "SELECT tools_vidano.*, tools_sklad.Article, operator.UFIO AS OperFIO, kladovshik.UFIO AS KladFIO "
        "FROM "
        "((tools_vidano LEFT JOIN tools_sklad ON tools_vidano.ToolId = tools_sklad.ToolId) LEFT JOIN "
        "sotrudniki AS "
        "operator ON tools_vidano.OperatorId = operator.UserId) LEFT JOIN sotrudniki AS kladovshik ON "
        "tools_vidano.KladovshikId = kladovshik.UserId WHERE (tools_sklad.Article LIKE '%gm%' OR "
        "tools_sklad.Article LIKE '%12%') AND tools_vidano.DateOper BETWEEN #2026-01-01# AND #2026-03-10 "
        "23:59:59# ORDER BY DateOper DESC");
    EXPECT_EQ(column(movements, QStringLiteral("OperFIO")), QStringList{QStringLiteral("Администратор")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(ToolId) AS Cnt FROM tools_vidano WHERE OperatorId<>2"),
                     QStringLiteral("Cnt")),
              QStringList{QStringLiteral("1")});
}

TEST_P(DbLayerTest, ExclusiveModeKeepsOtherConnectionsOut)
{
    dm1->fdCon1.open(location(), true);
    TDbConnection second;
    EXPECT_THROW(second.open(location(), false), DbError);
    EXPECT_FALSE(second.connected());

    dm1->fdCon1.open(location(), false);
    EXPECT_NO_THROW(second.open(location(), false));
    if (GetParam() == DbEngine::Sqlite)
        return; // a file holds no lock between statements
    // On the server an exclusive open while another program is connected fails at once.
    TDbConnection third;
    EXPECT_THROW(third.open(location(), true), DbError);
    EXPECT_FALSE(third.connected());
}

// What only a database file has.
class DbFileTest : public DbLayerTest
{
};

INSTANTIATE_TEST_SUITE_P(Engines, DbFileTest, ::testing::Values(DbEngine::Sqlite),
                         [](const auto&) { return "Sqlite"; });

TEST_P(DbFileTest, ReadOnlyFileReadsButRefusesWrites)
{
    dm1->fdCon1.close();
    const QString file = path(QStringLiteral("kervala.mdb"));
    // Permission bits do not stop root; the immutable flag does, where the file system has it.
    const bool root = getuid() == 0;
    if (root && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) != 0)
        GTEST_SKIP() << "no way to make a file read-only for root here";
    if (!root)
        QFile::setPermissions(file, QFileDevice::ReadOwner);
    const auto restore = qScopeGuard([&] {
        dm1->fdCon1.close();
        if (root)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    dm1->fdCon1.open(file, QString(), false);
    EXPECT_TRUE(dm1->fdCon1.readOnly()); // known at connection, before any save is tried
    EXPECT_EQ(column(QStringLiteral("SELECT ULogin FROM sotrudniki"), QStringLiteral("ULogin")),
              QStringList{QStringLiteral("admin")});
    EXPECT_THROW(addTool(QStringLiteral("X")), DbError);
}

} // namespace
