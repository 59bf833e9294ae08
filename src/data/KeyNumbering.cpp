/*
 * Reads and moves the counter behind a table's integer key on either engine: on PostgreSQL the
 * serial sequence of the key column, on SQLite the sqlite_sequence row, which exists only for
 * tables of KeyKind::Numbered. HighestGivenKey yields the higher of that counter and the highest
 * row present; ContinueKeyNumbering sets the counter so the next key follows both a given number
 * and the current highest row. ContinueAllKeyNumbering does the latter for every integer-keyed
 * table with 0, so only the rows present count. Each single-number query goes through integerOf,
 * which reads the column N.
 */
#include "data/KeyNumbering.h"

#include "data/DatabaseLocation.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/StoreTables.h"

#include <algorithm>

namespace
{

bool onServer(const TDbConnection& con)
{
    return con.engine() == DbEngine::PostgreSql;
}

qint64 integerOf(TDbConnection& con, const QString& sql)
{
    TDbQuery q(&con);
    q.setSql(sql);
    q.open();
    // No row, or a NULL such as MAX over an empty table, counts as 0.
    return q.isEmpty() || q.isNull(QStringLiteral("N")) ? 0 : q.asInteger(QStringLiteral("N"));
}

// The server's sequence behind the key column, as a quoted text.
QString sequenceOf(const StoreTable& table)
{
    // The server does not fold the column argument of pg_get_serial_sequence, so the key column is
    // lowered to match a column that was created without quotes.
    return QStringLiteral("pg_get_serial_sequence('%1', '%2')").arg(table.name, table.keyColumn().toLower());
}

} // namespace

qint64 HighestGivenKey(TDbConnection& con, const StoreTable& table)
{
    qint64 highest =
        integerOf(con, QStringLiteral("SELECT MAX(%1) AS N FROM %2").arg(table.keyColumn(), table.name));
    if (onServer(con)) {
        // The sequence's own name comes from the server: it is not always the table's.
        TDbQuery name(&con);
        name.setSql(QStringLiteral("SELECT %1 AS Seq").arg(sequenceOf(table)));
        name.open();
        TDbQuery q(&con);
        q.setSql(QStringLiteral("SELECT last_value AS N, is_called AS Called FROM ") +
                 name.asString(QStringLiteral("Seq")));
        q.open();
        const qint64 last = q.asInteger(QStringLiteral("N"));
        // When is_called is false, last_value has not been handed out yet. A fresh sequence with
        // last_value 1 therefore counts as having given 0.
        highest = std::max(highest, q.asBoolean(QStringLiteral("Called")) ? last : last - 1);
    } else if (table.keyKind == KeyKind::Numbered) {
        // A table with no sqlite_sequence row yields 0 here, leaving only its highest row.
        highest =
            std::max(highest, integerOf(con, QStringLiteral("SELECT seq AS N FROM sqlite_sequence WHERE "
                                                            "name = '%1'")
                                                 .arg(table.name)));
    }
    return highest;
}

void ContinueKeyNumbering(TDbConnection& con, const StoreTable& table, qint64 highest)
{
    // A table without an integer key has no counter to move.
    if (!table.hasIntegerKey())
        return;
    // With highest 40 and a highest row of 35, next is 41.
    const qint64 next =
        std::max(highest,
                 integerOf(
                     con, QStringLiteral("SELECT MAX(%1) AS N FROM %2").arg(table.keyColumn(), table.name))) +
        1;
    if (onServer(con)) {
        // is_called false: the next key given is next itself.
        integerOf(con, QStringLiteral("SELECT setval(%1, %2, false) AS N").arg(sequenceOf(table)).arg(next));
    } else if (table.keyKind == KeyKind::Numbered) {
        // The engine numbers after the higher of its counter and the highest row.
        con.execDirect(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = '%1'").arg(table.name));
        // seq is stored as next - 1 because the engine hands out the number after it. The row is
        // deleted first so that only one row stands for the table.
        con.execDirect(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('%1', %2)")
                           .arg(table.name)
                           .arg(next - 1));
    }
}

void ContinueAllKeyNumbering(TDbConnection& con)
{
    // 0 as highest lets only the rows present decide the next key.
    for (const StoreTable& table : StoreTables())
        if (table.hasIntegerKey())
            ContinueKeyNumbering(con, table, 0);
}
