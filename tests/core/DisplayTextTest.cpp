/*
 * Checks how stored values become shown text. DateTimeToStr writes the locale's short date and
 * adds the time after a space unless the time is midnight. DisplayText rewrites only text in the
 * stored 'yyyy-MM-dd hh:mm:ss' or 'yyyy-MM-dd' shape and shows other values as they are.
 * StoredDateTime also accepts ISO text with 'T' and a date with spaces around it.
 */
#include "QtPrinters.h"

#include "core/DisplayText.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

namespace
{

TEST(DisplayTextTest, MidnightLeavesTheTimeOut)
{
    const QDateTime midnight(QDate(2026, 3, 10), QTime(0, 0));
    EXPECT_EQ(DateTimeToStr(midnight), QLocale().toString(midnight.date(), QLocale::ShortFormat));
    // One second past midnight keeps the same date text and adds the time after a space.
    EXPECT_TRUE(DateTimeToStr(midnight.addSecs(1)).startsWith(DateTimeToStr(midnight) + QLatin1Char(' ')));
}

TEST(DisplayTextTest, StoredDatesReadAsTheLocaleWritesThemAndOtherValuesAsTheyAre)
{
    const QDateTime moment(QDate(2025, 11, 3), QTime(8, 30));
    EXPECT_EQ(DisplayText(QStringLiteral("2025-11-03 08:30:00")), DateTimeToStr(moment));
    EXPECT_EQ(DisplayText(QStringLiteral("2025-11-03")), DateTimeToStr(moment.date().startOfDay()));
    const std::pair<QVariant, QString> asTheyAre[] = {
        {QVariant(), QString()},
        {QVariant(0.1 + 0.2), QStringLiteral("0.30000000000000004")},
        {QVariant(2.5), QStringLiteral("2.5")},
        {QVariant(qint64(42)), QStringLiteral("42")},
        {QStringLiteral("2025-11-03 8:30"), QStringLiteral("2025-11-03 8:30")}, // not the stored shape
        {QStringLiteral("KV-2025-11-03"), QStringLiteral("KV-2025-11-03")},
    };
    for (const auto& [value, text] : asTheyAre)
        EXPECT_EQ(DisplayText(value), text) << value.toString().toStdString();
}

TEST(DisplayTextTest, StoredDateTimeAlsoTakesIsoTextAndTheDateAlone)
{
    EXPECT_EQ(StoredDateTime(QStringLiteral("2025-11-03T08:30:00")),
              QDateTime(QDate(2025, 11, 3), QTime(8, 30)));
    EXPECT_EQ(StoredDateTime(QStringLiteral(" 2025-11-03 ")), QDate(2025, 11, 3).startOfDay());
    // A null value or text in no date shape gives an invalid QDateTime.
    EXPECT_FALSE(StoredDateTime(QVariant()).isValid());
    EXPECT_FALSE(StoredDateTime(QStringLiteral("soon")).isValid());
}

} // namespace
