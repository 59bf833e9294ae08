#include "Fixtures.h"
#include "QtPrinters.h"

#include <QFileInfo>

#include "data/DbQuery.h"
#include "stock/DemoHistory.h"
#include "stock/StockInvariants.h"

namespace
{

class DemoHistoryTest : public ProgramFolderTest
{
};

// The demo store has rows on every movement page and its quantities agree
// with them.
TEST_F(DemoHistoryTest, EveryPageHasRowsAndTheQuantitiesAgree)
{
    const QString file = path(QStringLiteral("demo.mdb"));
    ASSERT_EQ(CreateDatabaseFile(file, 80, [](TDbConnection& con) { AddDemoHistory(con, 80); }), QString());
    TDbConnection con;
    con.open(file, QString(), false);
    TDbQuery q(&con);
    for (const char* table : {"tools_vidano", "tools_peretochka", "tools_spisano", "tools_zakupka"}) {
        q.setSql(QStringLiteral("SELECT COUNT(*) AS Cnt FROM ") + QLatin1String(table));
        q.open();
        EXPECT_GT(q.asInteger(QStringLiteral("Cnt")), 0) << table;
    }
    q.setSql(
        QStringLiteral("SELECT COUNT(*) AS Cnt FROM tools_sklad WHERE KolvoGreen > 0 AND KolvoVSpisano > 0"));
    q.open();
    EXPECT_GT(q.asInteger(QStringLiteral("Cnt")), 0);
    // The history is spread over the last months, not stamped at one moment.
    q.setSql(QStringLiteral("SELECT COUNT(*) AS Cnt FROM tools_spisano WHERE DateOper < :pBefore"));
    q.setDate(QStringLiteral("pBefore"), Clock::now().addDays(-30));
    q.open();
    EXPECT_GT(q.asInteger(QStringLiteral("Cnt")), 0);
    EXPECT_EQ(CheckStockInvariants(con), QStringList());
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".creating")));
}

} // namespace
