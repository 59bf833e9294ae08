#include "stock/PurchaseList.h"

#include "data/Tdm1.h"

void GeneratePurchaseList(Tdm1& dm, bool onlyRedLine)
{
    const QString insert =
        QStringLiteral("INSERT INTO tools_zakupka (ToolId, FlagRed, FlagYellow, KolvoKupit)\r\n"
                       "SELECT ToolId, KolvoRed-Kolvo >= 0 AS FlagRed, KolvoYellow-Kolvo >= 0 AS FlagYellow, "
                       "KolvoGreen-Kolvo AS KolvoKupit FROM tools_sklad\r\n") +
        (onlyRedLine ? QStringLiteral("WHERE KolvoGreen > 0 AND Kolvo <= KolvoRed")
                     : QStringLiteral("WHERE KolvoGreen > 0 AND Kolvo <= KolvoYellow"));
    TDbConnection& connection = dm.fdCon1;
    connection.startTransaction();
    try {
        dm.fdc1.setSql(QStringLiteral("DELETE FROM tools_zakupka"));
        dm.fdc1.execSql();
        dm.fdc1.setSql(insert);
        dm.fdc1.execSql();
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

std::optional<int> ParseKolvoKupit(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt; // no signs, blanks or other scripts' digits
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
