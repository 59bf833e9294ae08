#include "Fixtures.h"
#include "QtPrinters.h"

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
    EXPECT_EQ(ArticleOwner(q, QStringLiteral("ФРЕЗА gm-12"), 0), 7);
    EXPECT_EQ(ArticleOwner(q, QStringLiteral("Фреза GM-12"), 8), 7);
    EXPECT_EQ(ArticleOwner(q, QStringLiteral("Фреза GM-12"), 7), std::nullopt); // the tool itself
    EXPECT_EQ(ArticleOwner(q, QStringLiteral("нет такого"), 0), std::nullopt);
    EXPECT_FALSE(q.active());
}

} // namespace
