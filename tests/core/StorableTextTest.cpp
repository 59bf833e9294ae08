/*
 * Checks that StorableText drops NUL, other control characters and unpaired surrogate halves. It
 * keeps tab, CR, LF, whole surrogate pairs, Cyrillic letters and quote characters.
 */
#include "QtPrinters.h"

#include "core/StorableText.h"

#include <gtest/gtest.h>

namespace
{

TEST(StorableTextTest, DropsWhatNoTextColumnKeepsAndKeepsTheRest)
{
    const QChar high(0xD83D), low(0xDE00); // a smiley as a surrogate pair
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("GM") + QChar(0) + QStringLiteral("-12"), QStringLiteral("GM-12")},
        {QString(high) + QStringLiteral("A") + QString(low), QStringLiteral("A")},
        {QString(high) + QString(low), QString(high) + QString(low)},
        {QStringLiteral("a\tb\r\nc") + QChar(0x1B), QStringLiteral("a\tb\r\nc")},
        {QStringLiteral("Фреза 'O'Neil' ~`"), QStringLiteral("Фреза 'O'Neil' ~`")},
    };
    // Each case compares the whole string, so a character kept in the wrong place also fails.
    for (const auto& c : cases)
        EXPECT_EQ(StorableText(c.in), c.out);
}

} // namespace
