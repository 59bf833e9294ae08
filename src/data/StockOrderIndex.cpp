/*
 * Builds the stock order index statement from one fixed name and column list, checks whether a
 * file's stored index text equals it, and replaces the index by dropping it and creating it again.
 */
#include "data/StockOrderIndex.h"

#include "data/SqliteExec.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace
{

const QString kIndexName = u"idx_tools_sklad_StockOrder"_s;

} // namespace

QString StockOrderIndexStatement()
{
    return u"CREATE INDEX "_s + kIndexName +
           u" ON tools_sklad (D DESC, RL DESC, FL DESC, L DESC, R1 DESC, PA DESC, P DESC, Z DESC, PlnR ASC, "
           u"RROt ASC, ToolId, Arhiv, Kolvo, TipId, Article)"_s;
}

bool HasCurrentStockOrderIndex(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql =
        (u"SELECT sql FROM sqlite_master WHERE type = 'index' AND name = '"_s + kIndexName + u"'"_s).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        return false;
    bool current = false;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        current = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) ==
                  StockOrderIndexStatement();
    sqlite3_finalize(stmt);
    return current;
}

void RebuildStockOrderIndex(sqlite3* db)
{
    // IF EXISTS lets the same call create the index on a file that never had one.
    ExecSqlite(db, u"DROP INDEX IF EXISTS "_s + kIndexName);
    ExecSqlite(db, StockOrderIndexStatement());
}
