/*
 * Tests the Code 128 generator from data to pixels. Code128Symbols picks set C for digits only,
 * padding an odd count with a leading zero, and set B otherwise; it lists the values with start,
 * check and stop symbols. Code128Modules spells the values as bar modules, and CreateCode128Bitmap
 * draws them between white margins, optionally with a text line sized by FitBarcodeText. The zbar
 * and ZXing readers decode the images to prove the bars valid. Empty data gives a null image
 * silently, but an image that cannot be made is reported and logged.
 */
#include "OutsideDecoders.h"

#include "Fixtures.h"
#include "QtPrinters.h"

#include "scan/MyBarcodeGenerator.h"

#include <gtest/gtest.h>

namespace
{

struct Code128Case {
    const char* name;
    const char* data; // UTF-8
    bool codeSetC;
    // Start symbol (105 for set C, 104 for set B), data values, check value, then stop 106.
    std::vector<int> values;
    int scale;
    int barHeight;
    // Width is 11 modules per symbol, 13 for the stop, times the scale, plus 4 pixels on the left
    // and 4 + scale on the right. For example, "123" has 57 modules, and 57 * 2 + 2 + 8 = 124.
    QSize size;          // without text
    const char* decoded; // what an outside reader finds in the bars
};

// Lets gtest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const Code128Case& c, std::ostream* os)
{
    *os << c.name;
}

class Code128Table : public ::testing::TestWithParam<Code128Case>
{
};

TEST_P(Code128Table, SymbolValuesAndImageSize)
{
    const Code128Case& c = GetParam();
    const QString data = QString::fromUtf8(c.data);
    const TCode128Symbols symbols = Code128Symbols(data);
    EXPECT_EQ(symbols.codeSetC, c.codeSetC);
    EXPECT_EQ(symbols.values, c.values);
    const QImage image = CreateCode128Bitmap(data, c.barHeight, c.scale, QString(), false);
    EXPECT_EQ(image.size(), c.size);
    EXPECT_EQ(image.depth(), 24);
}

TEST_P(Code128Table, BarsAreTheModulesFourPixelsIn)
{
    const Code128Case& c = GetParam();
    const QString modules = Code128Modules(Code128Symbols(QString::fromUtf8(c.data)).values);
    // Every symbol takes 11 modules and the stop 13; for example, five values give 4 * 11 + 13 =
    // 57.
    ASSERT_EQ(modules.size(), 11 * int(c.values.size() - 1) + 13);
    EXPECT_TRUE(modules.endsWith(QLatin1String("1100011101011"))); // the stop symbol
    const QImage image =
        CreateCode128Bitmap(QString::fromUtf8(c.data), c.barHeight, c.scale, QString(), false);
    // Only the first and last rows of the bars are compared; the text band below is never drawn
    // here.
    for (int y : {0, c.barHeight - 1}) {
        QString drawn;
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y) == Qt::black ? QLatin1Char('1') : QLatin1Char('0');
        QString expected = QString(4, QLatin1Char('0'));
        for (QChar module : modules)
            expected += QString(c.scale, module);
        // The right margin is one scale wider than the left.
        expected += QString(4 + c.scale, QLatin1Char('0'));
        EXPECT_EQ(drawn, expected) << "row " << y;
    }
}

TEST_P(Code128Table, ZbarReadsTheBars)
{
    const Code128Case& c = GetParam();
    const QImage image =
        CreateCode128Bitmap(QString::fromUtf8(c.data), c.barHeight, c.scale, QString(), false);
    // The decoded text shows the padding zero and the blanks, not the input data.
    EXPECT_EQ(ZbarRead(image, c.scale), QStringLiteral("CODE-128:") + QString::fromUtf8(c.decoded));
}

INSTANTIATE_TEST_SUITE_P(
    Data, Code128Table,
    ::testing::Values(
        // 105 + 1*1 + 23*2 = 152, 152 mod 103 = 49; 4*11 + 13 = 57 modules.
        Code128Case{"Odd digits padded, worked example",
                    "123",
                    true,
                    {105, 1, 23, 49, 106},
                    2,
                    100,
                    {124, 100},
                    "0123"},
        Code128Case{
            "Six digit tool number", "123456", true, {105, 12, 34, 56, 44, 106}, 1, 60, {77, 60}, "123456"},
        Code128Case{"Single digit", "7", true, {105, 7, 9, 106}, 2, 60, {2 * 46 + 2 + 8, 60}, "07"},
        Code128Case{"Zero", "0", true, {105, 0, 2, 106}, 3, 10, {3 * 46 + 3 + 8, 10}, "00"},
        // 104 + 17*1 + 18*2 + 33*3 = 256, 256 mod 103 = 50.
        Code128Case{"Digits and a letter in set B",
                    "12A",
                    false,
                    {104, 17, 18, 33, 50, 106},
                    2,
                    400,
                    {2 * 68 + 2 + 8, 400},
                    "12A"},
        // The letter is a blank: 104 + 0 + 17*2 = 138, mod 103 = 35.
        Code128Case{"Cyrillic letter as a blank",
                    "Ф1",
                    false,
                    {104, 0, 17, 35, 106},
                    5,
                    50,
                    {5 * 57 + 5 + 8, 50},
                    " 1"},
        Code128Case{"Control character and DEL as blanks",
                    "a\tb\x7f",
                    false,
                    {104, 65, 0, 66, 0, 58, 106},
                    1,
                    30,
                    {79 + 1 + 8, 30},
                    "a b "}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes an underscore.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Code128, EveryPatternIsReadBackByOutsideReaders)
{
    // All 95 values of set B and all 100 of set C, with their checks.
    QString printable;
    for (char ch = ' '; ch <= '~'; ++ch)
        printable += QLatin1Char(ch);
    QString pairs;
    for (int i = 0; i < 100; ++i)
        pairs += QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString& data : {printable, pairs}) {
        const QImage image = CreateCode128Bitmap(data, 80, 1, QString(), false);
        const ZXingRead zxing = ReadWithZXing(image, ZXing::BarcodeFormat::Code128, 1);
        EXPECT_TRUE(zxing.valid);
        // Each whole set is read back from a single image by both readers.
        EXPECT_EQ(zxing.text, data);
        EXPECT_EQ(ZbarRead(image, 1), QStringLiteral("CODE-128:") + data);
    }
}

TEST(Code128, EmptyDataGivesNoImageAndNoReport)
{
    ScriptedDialogs dialogs;
    // ScriptedDialogs records boxes, so the empty list proves no report was shown even with text
    // asked for.
    EXPECT_TRUE(Code128Symbols(QString()).values.empty());
    EXPECT_TRUE(CreateCode128Bitmap(QString(), 60, 2, QStringLiteral("text"), true).isNull());
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Black pixels in the band under the bars, by column.
std::vector<bool> inkColumns(const QImage& image, int barHeight)
{
    // Lightness under 128 counts as ink, so anti-aliased text edges count too, and only the band
    // from barHeight down is scanned.
    std::vector<bool> ink(size_t(image.width()), false);
    for (int y = barHeight; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 128)
                ink[size_t(x)] = true;
    return ink;
}

TEST(Code128, EmptyTextWithShowTextPrintsTheDataUnderTheBars)
{
    const QString data = QStringLiteral("4711");
    // "4711" gives five values and so 57 modules, at scale 2.
    const int barsWidth = 57 * 2;
    const TBarcodeTextLayout layout = FitBarcodeText(data, barsWidth);
    EXPECT_EQ(layout.pointSize, 12);
    const QImage image = CreateCode128Bitmap(data, 60, 2, QString(), true);
    // The height grows by the text line's height plus 6 pixels, while the width stays that of the
    // bars.
    EXPECT_EQ(image.size(), QSize(barsWidth + 2 + 8, 60 + layout.height + 6));
    // Empty text with showText prints the data itself, so the image equals one made with the data
    // given as text.
    EXPECT_EQ(image, CreateCode128Bitmap(data, 60, 2, data, true));
    // Centred: the ink starts where (width - text width) / 2 says, give or
    // take the side bearing of the first digit.
    const std::vector<bool> ink = inkColumns(image, 60);
    const int first = int(std::find(ink.begin(), ink.end(), true) - ink.begin());
    const int left = (image.width() - layout.width) / 2;
    EXPECT_GE(first, left);
    EXPECT_LE(first, left + 3);
    // The bars themselves have no text in them.
    EXPECT_EQ(image.pixelColor(4, 0), Qt::black);
}

TEST(Code128, TheFirstSizeThatFitsIsTaken)
{
    const QString text = QStringLiteral("KV-01-000123");
    // With ample room the largest size is taken, which shows 12 points is the top size.
    const TBarcodeTextLayout at12 = FitBarcodeText(text, 10000);
    EXPECT_EQ(at12.pointSize, 12);
    // Just too narrow for 12 points: a smaller size is taken and fits.
    const TBarcodeTextLayout smaller = FitBarcodeText(text, at12.width - 1);
    EXPECT_LT(smaller.pointSize, 12);
    EXPECT_LE(smaller.width, at12.width - 1);
}

TEST(Code128, TextTooWideAtSixPointsIsCentredAndCut)
{
    const QString text = QStringLiteral("Фреза концевая твердосплавная D10 Z4 с покрытием");
    const int barsWidth = 46; // "07" at scale 1
    const TBarcodeTextLayout layout = FitBarcodeText(text, barsWidth);
    // 6 points is the smallest size and is kept even though the line does not fit.
    EXPECT_EQ(layout.pointSize, 6);
    EXPECT_GT(layout.width, barsWidth);
    const QImage image = CreateCode128Bitmap(QStringLiteral("7"), 40, 1, text, true);
    // The image keeps the bars' width and does not widen for the text.
    EXPECT_EQ(image.size(), QSize(barsWidth + 1 + 8, 40 + layout.height + 6));
    // The line runs off both edges of the image.
    const std::vector<bool> ink = inkColumns(image, 40);
    // Ink inside the 4-pixel margins on both sides shows the centred line is cut at each edge.
    EXPECT_TRUE(std::find(ink.begin(), ink.begin() + 4, true) != ink.begin() + 4);
    EXPECT_TRUE(std::find(ink.end() - 4, ink.end(), true) != ink.end());
}

TEST(Code128, BarsWithTextStillDecode)
{
    const QImage image =
        CreateCode128Bitmap(QStringLiteral("123"), 60, 2, QStringLiteral("KV-01-000123"), true);
    // The text band below does not keep zbar from reading the bars; the data comes back as "0123".
    EXPECT_EQ(ZbarRead(image, 2), QStringLiteral("CODE-128:0123"));
}

// Supplies recorded dialogs and a program folder where Err.log is written.
class Code128FailureTest : public ProgramFolderTest
{
};

TEST_F(Code128FailureTest, AnImpossibleImageIsReportedAndGivesNone)
{
    // A bar height of 0 cannot give an image, so exactly one box is shown and the log holds the
    // error's identifier.
    const QImage image = CreateCode128Bitmap(QStringLiteral("123"), 0, 2, QString(), false);
    EXPECT_TRUE(image.isNull());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(readFile(QStringLiteral("Err.log"))
                    .contains(QLatin1String("{D95BBC30-2FB7-4B8A-8137-2F83271897A2}")));
}

} // namespace
