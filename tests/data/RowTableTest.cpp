// Rows kept as bytes give back the values, of the types, the engine gave.
#include "data/RowTable.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>

namespace
{

TEST(RowTableTest, CellsReadBackAsTheEngineGaveThem)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const QString longText = QString(70, QChar(u'ж'));
    const QByteArray script =
        QStringLiteral("CREATE TABLE t (n, place, code, note, data);"
                       "WITH RECURSIVE i(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM i WHERE x < 60) "
                       "INSERT INTO t SELECT x, CASE x % 3 WHEN 0 THEN 'Склад А' WHEN 1 THEN '' ELSE NULL "
                       "END, 'KV-' || x, CASE WHEN x % 2 THEN '%1' ELSE 2.5 END, "
                       "CASE WHEN x % 5 = 0 THEN x'00ff' END FROM i;")
            .arg(longText)
            .toUtf8();
    ASSERT_EQ(sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM t ORDER BY n", -1, &stmt, nullptr), SQLITE_OK);
    // The column count is set before any row is appended, since appendRow takes one cell per
    // column from the statement's current row.
    TRowTable table;
    table.setColumnCount(sqlite3_column_count(stmt));
    while (sqlite3_step(stmt) == SQLITE_ROW)
        table.appendRow(stmt);
    // Statement and database are gone before any cell is read, so the table must hold its own copy
    // of every value.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    ASSERT_EQ(table.rowCount(), 60);
    // n runs from 1 so it matches column n, while the table's row index is n - 1.
    for (int n = 1; n <= table.rowCount(); ++n) {
        SCOPED_TRACE(n);
        QList<QVariant> row;
        for (int c = 0; c < table.columnCount(); ++c)
            row << table.value(n - 1, c);
        ASSERT_EQ(row.size(), 5);
        EXPECT_EQ(row[0].typeId(), QMetaType::LongLong);
        EXPECT_EQ(row[0].toLongLong(), n);
        if (n % 3 == 2) {
            EXPECT_FALSE(row[1].isValid());
        } else {
            EXPECT_EQ(row[1].typeId(), QMetaType::QString);
            EXPECT_EQ(row[1].toString(), n % 3 == 0 ? QStringLiteral("Склад А") : QString(u""_qs));
            EXPECT_FALSE(row[1].toString().isNull());
        }
        EXPECT_EQ(row[2].toString(), QStringLiteral("KV-%1").arg(n));
        if (n % 2) {
            EXPECT_EQ(row[3].toString(), longText);
        } else {
            EXPECT_EQ(row[3].typeId(), QMetaType::Double);
            EXPECT_EQ(row[3].toDouble(), 2.5);
        }
        if (n % 5 == 0)
            EXPECT_EQ(row[4].toByteArray(), QByteArray::fromHex("00ff"));
        else
            EXPECT_FALSE(row[4].isValid());
    }
}

// Cells given one by one (the server's rows) and values written back after
// the fetch (an edit in the grid) read back as they were given.
TEST(RowTableTest, ValuesGivenReadBackUnchanged)
{
    TRowTable table;
    table.setColumnCount(3);
    const QDateTime moment(QDate(2026, 3, 1), QTime(8, 30));
    const QByteArray place = QStringLiteral("Склад Б").toUtf8();
    // Cells appended one by one fill rows left to right: with 3 columns the first three appends
    // make row 0 (7, text, NULL) and the next three make row 1 (2.5, blob, empty text).
    table.appendInteger(7);
    table.appendText(place.constData(), int(place.size()));
    table.appendNull();
    table.appendReal(2.5);
    table.appendBlob("\x00\xff", 2);
    table.appendText("", 0);
    // setValue overwrites cells after they are filled: the NULL at (0,2) becomes a bool, the blob
    // at (1,1) becomes NULL, and the empty text at (1,2) becomes a date-time. Each must read back
    // with the type it was given.
    table.setValue(0, 2, true);
    table.setValue(1, 1, QVariant());
    table.setValue(1, 2, moment);
    // Six cells over three columns make two rows.
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.value(0, 0), QVariant(qint64(7)));
    EXPECT_EQ(table.value(0, 1), QVariant(QStringLiteral("Склад Б")));
    EXPECT_EQ(table.value(0, 2).typeId(), QMetaType::Bool);
    EXPECT_EQ(table.value(1, 0), QVariant(2.5));
    EXPECT_FALSE(table.value(1, 1).isValid());
    EXPECT_EQ(table.value(1, 2), QVariant(moment));
    table.clear();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.rowCount(), 0);
}

} // namespace
