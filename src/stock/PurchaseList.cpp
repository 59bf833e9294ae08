/*
 * Builds the purchase list in tools_zakupka from the levels in tools_sklad and stores a
 * storekeeper's correction to one row. Regeneration deletes every old row and inserts the new
 * selection in one write transaction, which is rolled back and the error rethrown on any failure.
 * ParseKolvoKupit turns typed text into a quantity before WriteKolvoKupit stores it by tool id.
 */
#include "stock/PurchaseList.h"

#include "data/Tdm1.h"

void GeneratePurchaseList(TDbConnection& connection, bool onlyRedLine)
{
    // The flags are comparisons against the store quantity: Kolvo 3, KolvoRed 5, KolvoYellow 8 and
    // KolvoGreen 10 give FlagRed and FlagYellow true and KolvoKupit 7. Tools with KolvoGreen 0 or
    // below are never listed.
    const QString insert =
        QStringLiteral("INSERT INTO tools_zakupka (ToolId, FlagRed, FlagYellow, KolvoKupit)\r\n"
                       "SELECT ToolId, KolvoRed-Kolvo >= 0 AS FlagRed, KolvoYellow-Kolvo >= 0 AS FlagYellow, "
                       "KolvoGreen-Kolvo AS KolvoKupit FROM tools_sklad\r\n") +
        (onlyRedLine ? QStringLiteral("WHERE KolvoGreen > 0 AND Kolvo <= KolvoRed")
                     : QStringLiteral("WHERE KolvoGreen > 0 AND Kolvo <= KolvoYellow"));
    TDbQuery command(&connection);
    connection.startWriteTransaction();
    try {
        command.setSql(QStringLiteral("DELETE FROM tools_zakupka"));
        command.execSql();
        command.setSql(insert);
        command.execSql();
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

void GeneratePurchaseList(Tdm1& dm, bool onlyRedLine)
{
    GeneratePurchaseList(dm.fdCon1, onlyRedLine);
}

std::optional<int> ParseKolvoKupit(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt; // no signs, blanks or other scripts' digits
        // Each digit shifts the value so far by one place: "042" gives 0, then 4, then 42.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

void WriteKolvoKupit(Tdm1& dm, qint64 toolId, int kolvoKupit)
{
    dm.fdc1.setSql(QStringLiteral("UPDATE tools_zakupka SET KolvoKupit=:pKolvoKupit WHERE ToolId=:pToolId"));
    dm.fdc1.setInteger(QStringLiteral("pKolvoKupit"), kolvoKupit);
    dm.fdc1.setInteger(QStringLiteral("pToolId"), toolId);
    dm.fdc1.execSql();
}
