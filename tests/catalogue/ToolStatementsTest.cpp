/*
 * Tests the tool statements on a 20-row database in which tool 7 has the article 'Фреза GM-12'.
 * ArticleOwner must find the id of another tool holding an article, whatever the letter case. A
 * tool written from a FilterState with ToolInsertSql and ToolUpdateSql must read back field for
 * field through ToolStateFromRow. The ToolFields table drives both the writing and the checking,
 * so every field listed there is covered.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "catalogue/ToolFields.h"
#include "catalogue/ToolStatements.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"

namespace
{

class ToolStatementsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createDatabase(20);
        connection.open(path(QStringLiteral("kervala.mdb")), QString(), false);
        TDbQuery q(&connection);
        q.setSql(QStringLiteral("UPDATE tools_sklad SET Article='Фреза GM-12' WHERE ToolId=7"));
        q.execSql();
    }
    void TearDown() override
    {
        connection.close();
        ProgramFolderTest::TearDown();
    }
    TDbConnection connection;
};

TEST_F(ToolStatementsTest, ArticleOwnerFindsAnotherToolWhateverTheCase)
{
    TDbQuery q(&connection);
    // 0 as the last argument leaves no tool out, so tool 7 is found even from a differently cased
    // article.
    EXPECT_EQ(ArticleOwner(q, QStringLiteral("ФРЕЗА gm-12"), 0), 7);
    EXPECT_EQ(ArticleOwner(q, QStringLiteral("Фреза GM-12"), 8), 7);
    EXPECT_EQ(ArticleOwner(q, QStringLiteral("Фреза GM-12"), 7), std::nullopt); // the tool itself
    EXPECT_EQ(ArticleOwner(q, QStringLiteral("нет такого"), 0), std::nullopt);
    // The query handed to ArticleOwner is left closed.
    EXPECT_FALSE(q.active());
}

// Every field of the table goes into its own column and comes back into its
// own filter value: a field spelled wrong or typed wrong shows here.
TEST_F(ToolStatementsTest, EveryFieldIsWrittenAndReadBackThroughItsColumn)
{
    FilterState written;
    written.article = QStringLiteral("ROUND-TRIP-1");
    written.tipId = QStringLiteral("3");
    written.alloy = FilterState::Alloy::Ceram;
    written.isoP = written.isoN = true;
    // n numbers the fields so each gets its own value: the third field gets '3.5' if Decimal and
    // '3' if Integer. Other fields get their column name, or two lines if they are lists.
    int n = 0;
    for (const ToolField& field : ToolFields()) {
        ++n;
        if (field.kind == FieldKind::Decimal)
            written.*field.text = QString::number(n) + QStringLiteral(".5");
        else if (field.kind == FieldKind::Integer)
            written.*field.text = QString::number(n);
        else if (field.text)
            written.*field.text = QLatin1String(field.column) + QStringLiteral(" text");
        else if (field.lines)
            written.*field.lines = {QLatin1String(field.column), QStringLiteral("second line")};
    }

    TDbQuery q(&connection);
    q.setSql(ToolInsertSql());
    BindTool(q, ToolRecordFrom(written));
    q.execSql();
    // The new ToolId, used for the read-back and for the update below.
    const qint64 toolId = q.lastInsertId();
    q.setSql(QStringLiteral("SELECT * FROM tools_sklad WHERE ToolId=:pToolId"));
    q.setInteger(QStringLiteral("pToolId"), toolId);
    q.open();
    ASSERT_FALSE(q.isEmpty());
    const FilterState read = ToolStateFromRow(q);
    // Kolvo and QRCode are not set from the FilterState; a new tool gets 0 and NULL.
    EXPECT_EQ(q.asInteger(QStringLiteral("Kolvo")), 0);
    EXPECT_TRUE(q.isNull(QStringLiteral("QRCode")));
    q.close();

    EXPECT_EQ(read.article, written.article);
    EXPECT_EQ(read.tipId, written.tipId);
    EXPECT_EQ(read.alloy, written.alloy);
    EXPECT_EQ(std::tuple(read.isoP, read.isoM, read.isoK, read.isoN, read.isoS, read.isoH),
              std::tuple(true, false, false, true, false, false));
    for (const ToolField& field : ToolFields()) {
        if (field.text) {
            EXPECT_EQ(read.*field.text, written.*field.text) << field.column;
        } else if (field.lines) {
            EXPECT_EQ(read.*field.lines, written.*field.lines) << field.column;
        }
    }

    // A change rewrites every field of that tool.
    written.article = QStringLiteral("ROUND-TRIP-2");
    // Only Text and List kinds are cleared; the update must write those empty values over the
    // stored ones, as Rezba and mesto1 show, while D keeps its value.
    for (const ToolField& field : ToolFields())
        if (field.kind == FieldKind::Text || field.kind == FieldKind::List)
            written.*field.text = QString();
    q.setSql(ToolUpdateSql());
    BindTool(q, ToolRecordFrom(written));
    // The update also takes pToolId, besides the fields BindTool binds.
    q.setInteger(QStringLiteral("pToolId"), toolId);
    q.execSql();
    q.setSql(QStringLiteral("SELECT * FROM tools_sklad WHERE ToolId=:pToolId"));
    q.setInteger(QStringLiteral("pToolId"), toolId);
    q.open();
    const FilterState changed = ToolStateFromRow(q);
    q.close();
    EXPECT_EQ(changed.article, QStringLiteral("ROUND-TRIP-2"));
    EXPECT_EQ(changed.Rezba, QString());
    EXPECT_EQ(changed.mesto1, QString());
    EXPECT_EQ(changed.D, written.D);
}

} // namespace
