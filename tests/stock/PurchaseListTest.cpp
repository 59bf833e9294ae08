/*
 * Tests for building the purchase list in tools_zakupka from each tool's store quantity and its
 * red, yellow and green levels, for replacing and rolling back that list, and for parsing a typed
 * KolvoKupit. The fixture opens kervala.mdb on its own Tdm1, inserts tools directly through fdc1,
 * and reads the list back through fdq1 into a map keyed by ToolId.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/DbError.h"
#include "stock/PurchaseList.h"

#include <QMap>

namespace
{

struct Listed {
    bool flagRed;
    bool flagYellow;
    qint64 kolvoKupit;
    // The defaulted == lets EXPECT_EQ compare whole rows and maps of rows.
    bool operator==(const Listed&) const = default;
};

class PurchaseListTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createDatabase();
        dm.fdCon1.open(path(QStringLiteral("kervala.mdb")), QString(), false);
    }

    void exec(const QString& sql)
    {
        dm.fdc1.setSql(sql);
        dm.fdc1.execSql();
    }

    qint64 addTool(int red, int yellow, int green, int kolvo, bool arhiv = false)
    {
        dm.fdc1.setSql(
            QStringLiteral("INSERT INTO tools_sklad (Article, TipId, Kolvo, KolvoRed, KolvoYellow, "
                           "KolvoGreen, KolvoVCehu, Arhiv) "
                           "VALUES (:pArticle, 1, :pKolvo, :pRed, :pYellow, :pGreen, 7, :pArhiv)"));
        // The counter gives each tool a distinct article, "T-1", "T-2" and so on.
        dm.fdc1.setString(QStringLiteral("pArticle"), QStringLiteral("T-%1").arg(++m_tools));
        dm.fdc1.setInteger(QStringLiteral("pKolvo"), kolvo);
        dm.fdc1.setInteger(QStringLiteral("pRed"), red);
        dm.fdc1.setInteger(QStringLiteral("pYellow"), yellow);
        dm.fdc1.setInteger(QStringLiteral("pGreen"), green);
        dm.fdc1.setBoolean(QStringLiteral("pArhiv"), arhiv);
        dm.fdc1.execSql();
        return dm.fdc1.lastInsertId();
    }

    QMap<qint64, Listed> list()
    {
        QMap<qint64, Listed> rows;
        dm.fdq1.setSql(QStringLiteral("SELECT ToolId, FlagRed, FlagYellow, KolvoKupit FROM tools_zakupka"));
        dm.fdq1.open();
        for (dm.fdq1.first(); !dm.fdq1.eof(); dm.fdq1.next())
            rows[dm.fdq1.asInteger(QStringLiteral("ToolId"))] = {
                dm.fdq1.asBoolean(QStringLiteral("FlagRed")), dm.fdq1.asBoolean(QStringLiteral("FlagYellow")),
                dm.fdq1.asInteger(QStringLiteral("KolvoKupit"))};
        dm.fdq1.close();
        return rows;
    }

    Tdm1 dm;
    int m_tools = 0;
};

// Only the store quantity counts (every tool here has 7 in the workshop).
TEST_F(PurchaseListTest, GenerationListsToolsAtTheirLevels)
{
    const struct {
        int red, yellow, green, kolvo;
        bool onlyRedLine;
        std::optional<Listed> listed;
    } cases[] = {
        {2, 4, 10, 4, false, Listed{false, true, 6}},
        {2, 4, 10, 4, true, std::nullopt},
        {2, 4, 10, 1, false, Listed{true, true, 9}},
        {2, 4, 10, 1, true, Listed{true, true, 9}},
        {2, 4, 10, 2, true, Listed{true, true, 8}}, // at the red level itself
        {2, 4, 10, 5, false, std::nullopt},
        {0, 0, 0, 0, false, std::nullopt}, // no levels: never listed
        {0, 0, 0, 0, true, std::nullopt},
        {2, 4, 10, 0, false, Listed{true, true, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << "," << c.yellow << "," << c.green << " kolvo " << c.kolvo
                                        << (c.onlyRedLine ? " red only" : ""));
        // Each case starts from an empty store, so the list can hold at most the one tool just
        // added.
        exec(QStringLiteral("DELETE FROM tools_sklad"));
        const qint64 tool = addTool(c.red, c.yellow, c.green, c.kolvo);
        GeneratePurchaseList(dm, c.onlyRedLine);
        const QMap<qint64, Listed> rows = list();
        if (c.listed) {
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows.value(tool), *c.listed);
        } else {
            EXPECT_TRUE(rows.isEmpty());
        }
    }
}

TEST_F(PurchaseListTest, ANewListReplacesTheOldOneAndListsArchivedTools)
{
    // Kolvo 3 is at yellow only and buys 10 - 3 = 7. The archived tool at 0 is at both levels and
    // buys 10. The third tool at 8 is above yellow and is not listed.
    const qint64 low = addTool(2, 4, 10, 3);
    const qint64 archived = addTool(2, 4, 10, 0, true);
    addTool(2, 4, 10, 8);
    GeneratePurchaseList(dm, false);
    WriteKolvoKupit(dm, low, 50);
    GeneratePurchaseList(dm, false);
    const QMap<qint64, Listed> expected{{low, {false, true, 7}}, {archived, {true, true, 10}}};
    EXPECT_EQ(list(), expected); // the correction is gone, the list is the same as the first time
}

TEST_F(PurchaseListTest, AFailedInsertKeepsThePreviousListWithItsCorrections)
{
    const qint64 tool = addTool(2, 4, 10, 3);
    GeneratePurchaseList(dm, false);
    WriteKolvoKupit(dm, tool, 42);
    const QMap<qint64, Listed> before = list();
    // The new tool at Kolvo 1 would be listed, so generation has to insert, and the trigger
    // refuses that insert.
    addTool(2, 4, 10, 1);
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tools_zakupka "
                        "BEGIN SELECT RAISE(ABORT, 'insert refused'); END"));

    // The failure surfaces as a thrown DbError, and the earlier list keeps the corrected 42.
    EXPECT_THROW(GeneratePurchaseList(dm, false), DbError);
    EXPECT_FALSE(dm.fdCon1.inTransaction());
    EXPECT_EQ(list(), before);
    EXPECT_EQ(before.value(tool).kolvoKupit, 42);

    exec(QStringLiteral("DROP TRIGGER refuse"));
    GeneratePurchaseList(dm, false); // the connection is usable again
    // Both tools, the one at 3 and the one at 1, are listed once the trigger is gone.
    EXPECT_EQ(list().size(), 2);
}

TEST(KolvoKupitInput, DigitsZeroTo999Only)
{
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"7", 7},
        {"999", 999},
        {"007", 7},
        {"1000", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"1e2", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"abc", std::nullopt},
        {"١٢", std::nullopt},
        {"５", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseKolvoKupit(QString::fromUtf8(c.text)), c.value) << c.text;
}

} // namespace
