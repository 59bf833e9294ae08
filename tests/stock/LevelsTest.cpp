/*
 * Unit-tests the helpers behind the stock dialogs. These cover parsing and formatting of the
 * levels, the key filters of the levels and issue boxes, reading a quantity from text, and
 * trimming and searching of the kept lists. The last two tests use a StockTest database to store
 * levels and to create the presets file.
 */
#include "StockFixture.h"

#include "stock/Levels.h"
#include "stock/MovementChecks.h"
#include "stock/StockDialogSupport.h"

namespace
{

struct LevelsCase {
    const char* text;
    bool valid;
    int red, yellow, green;
};

class ParseLevelsTest : public ::testing::TestWithParam<LevelsCase>
{
};

TEST_P(ParseLevelsTest, ReadsOnlyAscendingTriples)
{
    const LevelsCase& c = GetParam();
    // The outputs start at -1 so that a missed write shows up; they are compared only for valid
    // texts.
    int r = -1, y = -1, g = -1;
    EXPECT_EQ(ParseLevels(QString::fromUtf8(c.text), r, y, g), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ((std::array{r, y, g}), (std::array{c.red, c.yellow, c.green})) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseLevelsTest,
    ::testing::Values(LevelsCase{"2,4,10", true, 2, 4, 10}, LevelsCase{" 1,1,2 ", true, 1, 1, 2},
                      LevelsCase{"", true, 0, 0, 0}, LevelsCase{"   ", true, 0, 0, 0},
                      LevelsCase{"999,999,999", false, 0, 0, 0}, LevelsCase{"4,2,10", false, 0, 0, 0},
                      LevelsCase{"1,1,1", false, 0, 0, 0}, LevelsCase{"2,4", false, 0, 0, 0},
                      LevelsCase{"1000,1,2", false, 0, 0, 0}, LevelsCase{"2, 4, 10", false, 0, 0, 0},
                      LevelsCase{"2,4,10,", false, 0, 0, 0}, LevelsCase{"-1,2,3", false, 0, 0, 0},
                      LevelsCase{"٢,٤,١٠", false, 0, 0, 0}, LevelsCase{"0,0,0", false, 0, 0, 0}));

TEST(LevelsKeyTest, TypingFilter)
{
    // A period becomes a comma while fewer than two commas are present. A third comma or period is
    // refused wherever the first two stand, and backspace always passes.
    EXPECT_EQ(LevelsKeyChar(QLatin1Char('.'), QStringLiteral("2")), QLatin1Char(','));
    EXPECT_EQ(LevelsKeyChar(QLatin1Char('7'), QString()), QLatin1Char('7'));
    EXPECT_EQ(LevelsKeyChar(QLatin1Char('\b'), QStringLiteral("2,4,")), QLatin1Char('\b'));
    EXPECT_EQ(LevelsKeyChar(QLatin1Char(','), QStringLiteral("2,4")), QLatin1Char(','));
    EXPECT_EQ(LevelsKeyChar(QLatin1Char(','), QStringLiteral(",24,")), std::nullopt);
    EXPECT_EQ(LevelsKeyChar(QLatin1Char('.'), QStringLiteral("2,4")), QLatin1Char(','));
    EXPECT_EQ(LevelsKeyChar(QLatin1Char('.'), QStringLiteral("2,4,")), std::nullopt);
    for (QChar refused : std::initializer_list<QChar>{QLatin1Char(' '), QLatin1Char('a'), QLatin1Char('-'),
                                                      QChar(0x0416), QChar(0x0663), QChar(0x16) /* Ctrl+V */})
        EXPECT_EQ(LevelsKeyChar(refused, QString()), std::nullopt) << int(refused.unicode());
}

TEST(QuantityTextTest, OnlyUpToThreeDigitsCount)
{
    // Leading zeros and surrounding spaces are accepted, so "042" gives 42 and " 12 " gives 12.
    // More than three digits, a sign, a decimal point or a non-ASCII digit gives 0.
    const std::pair<const char*, int> cases[] = {{"", 0},      {"7", 7},   {"042", 42}, {"999", 999},
                                                 {"1234", 0},  {"-5", 0},  {"abc", 0},  {"1a", 0},
                                                 {" 12 ", 12}, {"1.5", 0}, {"+3", 0},   {"١٢", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(QuantityFromText(QString::fromUtf8(text)), value) << text;
}

TEST(KeptListTest, TrimsFromTheTopThenAddsInOrder)
{
    QStringList items;
    for (int i = 0; i < 101; ++i)
        items << QStringLiteral("Место %1").arg(i, 3, 10, QLatin1Char('0'));
    // With 101 items and a limit of 100, "Место 000" is dropped from the top. The new item is
    // added and the list sorted, so it comes first and the size is 101 again.
    const QStringList kept = AddToKeptList(items, QStringLiteral("Аа новое"), 100);
    EXPECT_EQ(kept.size(), 101);
    EXPECT_FALSE(kept.contains(QStringLiteral("Место 000")));
    EXPECT_TRUE(kept.contains(QStringLiteral("Место 001")));
    EXPECT_EQ(kept.first(), QStringLiteral("Аа новое")); // sorted in place
    // ListHolds matches without regard to case.
    EXPECT_TRUE(ListHolds(kept, QStringLiteral("место 050")));
}

TEST(IssueKeyTest, TypingFilter)
{
    // In the issue boxes a comma becomes a period, while quotes, slash, percent and Ctrl+V are
    // refused.
    EXPECT_EQ(IssueKeyChar(QLatin1Char(',')), QLatin1Char('.'));
    for (QChar passes : std::initializer_list<QChar>{QLatin1Char('a'), QChar(0x0416), QLatin1Char('5'),
                                                     QLatin1Char(' '), QLatin1Char('-'), QLatin1Char('_'),
                                                     QLatin1Char('.'), QLatin1Char('\b')})
        EXPECT_EQ(IssueKeyChar(passes), passes);
    for (QChar refused : std::initializer_list<QChar>{QLatin1Char('\''), QLatin1Char('"'), QLatin1Char('/'),
                                                      QLatin1Char('%'), QChar(0x16)})
        EXPECT_EQ(IssueKeyChar(refused), std::nullopt);
}

TEST_F(StockTest, SaveLevelsStoresValidTextsOnly)
{
    const int tool = addTool();
    EXPECT_EQ(SaveLevels(con(), tool, QStringLiteral("2,4,10")).outcome, LevelsSaved::Stored);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT KolvoRed || ',' || KolvoYellow || ',' || KolvoGreen FROM tools_sklad"))
            .toString(),
        QStringLiteral("2,4,10"));
    // Invalid text reports Invalid and leaves the stored values as they were. Empty text stores
    // zeros, and LevelsText turns zeros back into an empty string.
    EXPECT_EQ(SaveLevels(con(), tool, QStringLiteral("4,2,10")).outcome, LevelsSaved::Invalid);
    EXPECT_EQ(scalar(QStringLiteral("SELECT KolvoGreen FROM tools_sklad")).toInt(), 10);
    EXPECT_EQ(SaveLevels(con(), tool, QString()).outcome, LevelsSaved::Stored);
    EXPECT_EQ(LevelsText({0, 0, 0}), QString());
    // The levels leave the archive flag and the date alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Arhiv || DateLastUse FROM tools_sklad")).toString(),
              QStringLiteral("12020-01-01 00:00:00"));
}

TEST_F(StockTest, PresetsFileIsWrittenOnceAndThenRead)
{
    const QString file = path(QStringLiteral("levels"));
    bool ok = false;
    // A missing file gets the six built-in presets, written with CRLF endings. Later reads use
    // whatever the file holds. A path that cannot be written still returns presets, with ok set to
    // false.
    EXPECT_EQ(LoadLevelPresets(file, &ok), BuiltInLevelPresets());
    EXPECT_TRUE(ok);
    EXPECT_EQ(readFile(QStringLiteral("levels")),
              QStringLiteral("0,0,1\r\n1,1,2\r\n1,2,4\r\n1,3,6\r\n2,4,8\r\n2,4,10\r\n"));
    writeFile(QStringLiteral("levels"), "3,5,9\r\n");
    EXPECT_EQ(LoadLevelPresets(file, &ok), QStringList{QStringLiteral("3,5,9")});
    EXPECT_FALSE(LoadLevelPresets(path(QStringLiteral("no/such/dir/levels")), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

} // namespace
