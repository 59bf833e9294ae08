/*
 * Checks the stock tables against rules written as SQL. Each statement selects the ids that break
 * its rule, and the sum rules compare a tool column with the total of its movement rows in C++.
 * Sum rules run first and the plain rules after them. Each statement is opened, walked and closed
 * in turn on one TDbQuery. Every violation becomes a line of the rule's name and the offending id.
 */
#include "stock/StockInvariants.h"

#include "data/DbQuery.h"

namespace
{

// Each statement lists the tools (or rows) that break one rule.
struct Rule {
    const char* name;
    const char* sql;
};

// Each statement must yield a column named Id, and every row it returns is reported as one
// violation.
const Rule kRules[] = {
    {"more new tools than tools in store", "SELECT ToolId AS Id FROM tools_sklad WHERE KolvoNew > Kolvo"},
    {"negative quantity",
     "SELECT ToolId AS Id FROM tools_sklad WHERE Kolvo < 0 OR KolvoNew < 0 OR KolvoVCehu < 0 OR "
     "KolvoVPeretochke < 0 OR KolvoVSpisano < 0"},
    {"issue row without a positive quantity or a tool",
     "SELECT VidanoId AS Id FROM tools_vidano WHERE KolvoVidano <= 0 OR ToolId NOT IN (SELECT ToolId FROM "
     "tools_sklad)"},
    {"regrinding row without a positive quantity or a tool",
     "SELECT PeretochkaId AS Id FROM tools_peretochka WHERE KolvoPeretochka <= 0 OR ToolId NOT IN (SELECT "
     "ToolId FROM tools_sklad)"},
};

// A tool column against the sum of its movement rows (no rows sum to 0).
struct SumRule {
    const char* name;
    const char* sql; // gives Id, Kolvo and Total per tool
};

// The LEFT JOIN keeps tools that have no movement rows. The tool column is grouped with the id so
// it can be selected next to the aggregate.
const SumRule kSums[] = {
    {"workshop quantity differs from its issue rows",
     "SELECT S.ToolId AS Id, S.KolvoVCehu AS Kolvo, SUM(V.KolvoVidano) AS Total FROM tools_sklad AS S "
     "LEFT JOIN tools_vidano AS V ON V.ToolId=S.ToolId GROUP BY S.ToolId, S.KolvoVCehu"},
    {"regrinding quantity differs from its regrinding rows",
     "SELECT S.ToolId AS Id, S.KolvoVPeretochke AS Kolvo, SUM(P.KolvoPeretochka) AS Total FROM tools_sklad "
     "AS "
     "S LEFT JOIN tools_peretochka AS P ON P.ToolId=S.ToolId GROUP BY S.ToolId, S.KolvoVPeretochke"},
};

} // namespace

QStringList CheckStockInvariants(TDbConnection& con)
{
    QStringList violations;
    TDbQuery query(&con);
    for (const SumRule& rule : kSums) {
        query.setSql(QString::fromUtf8(rule.sql));
        query.open();
        for (; !query.eof(); query.next())
            if (query.asInteger(QStringLiteral("Kolvo")) != query.asInteger(QStringLiteral("Total")))
                violations << QStringLiteral("%1: %2").arg(QLatin1String(rule.name),
                                                           query.asString(QStringLiteral("Id")));
        // The query is closed before the next rule's statement is set on the same object.
        query.close();
    }
    for (const Rule& rule : kRules) {
        query.setSql(QString::fromUtf8(rule.sql));
        query.open();
        for (; !query.eof(); query.next())
            violations << QStringLiteral("%1: %2").arg(QLatin1String(rule.name),
                                                       query.asString(QStringLiteral("Id")));
        query.close();
    }
    return violations;
}
