// Rows read with texts shared down a column hold the same values, of the same
// types, as rows converted cell by cell.
#include "data/RowReader.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>

namespace
{

TEST(RowReaderTest, SharedTextsGiveTheSameValuesAsFreshOnes)
{
    // The same 60-row table as the row table test is read here through TRowReader. Column n is an
    // integer, place cycles through text, empty text and NULL, and code is 'KV-' plus n. Note
    // alternates between a long text and a real, and data holds a blob on every fifth row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const QString longText = QString(70, QChar(u'ж')); // beyond what is shared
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
    // The reader is bound to the statement once and read after each successful step, for the row
    // the step produced.
    TRowReader reader(stmt);
    int n = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++n;
        SCOPED_TRACE(n);
        const QList<QVariant> row = reader.read();
        ASSERT_EQ(row.size(), 5);
        EXPECT_EQ(row[0].typeId(), QMetaType::LongLong);
        EXPECT_EQ(row[0].toLongLong(), n);
        // n % 3 == 2 is the NULL branch of the CASE, which must come back as an invalid QVariant
        // rather than an empty string.
        if (n % 3 == 2) {
            EXPECT_FALSE(row[1].isValid());
        } else {
            EXPECT_EQ(row[1].typeId(), QMetaType::QString);
            EXPECT_EQ(row[1].toString(), n % 3 == 0 ? QStringLiteral("Склад А") : QString(u""_qs));
            // The empty text on n % 3 == 1 must be an empty but non-null QString, so it stays
            // distinct from NULL.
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
    EXPECT_EQ(n, 60);
    // The statement is finalized before the database is closed.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace
