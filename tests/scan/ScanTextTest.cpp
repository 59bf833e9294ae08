/*
 * Table tests for the pure text functions of scanning: reading a scan as a tool number, trimming,
 * quoting information items, deciding what a scan does in a given screen situation, translating
 * the serial delimiter setting, decoding scanner bytes and framing a serial stream by delimiter or
 * pause. The PrintTo overloads give parameterised cases readable names in failure output.
 */
#include "QtPrinters.h"

#include "scan/ScanDispatch.h"
#include "scan/ScanText.h"
#include "scan/SerialFraming.h"
#include "scan/ToolLookups.h"

#include <gtest/gtest.h>

namespace
{

struct NumberCase {
    const char* text;
    int toolId; // 0: looked up as a stored code
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" -> " << c.toolId;
}

class ScanToolNumberTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(ScanToolNumberTest, ReadsTheWholeText)
{
    const NumberCase c = GetParam();
    // A tool number must cover the whole text: optional leading spaces, an optional sign, then
    // decimal digits or hex after $, x or 0x, nonzero and within the 32-bit int range.
    const std::optional<int> number = ScanToolNumber(QString::fromUtf8(c.text));
    if (c.toolId == 0)
        EXPECT_FALSE(number.has_value()) << c.text << " read as " << number.value_or(0);
    else
        EXPECT_EQ(number.value_or(0), c.toolId) << c.text;
}

// Tabs, trailing or inner blanks, "+-", exponents, decimals, non-ASCII digits and values one past
// either int limit, such as 2147483648 and -2147483649, all fall back to stored-code lookup.
INSTANTIATE_TEST_SUITE_P(
    Table, ScanToolNumberTest,
    ::testing::Values(
        NumberCase{"123", 123}, NumberCase{"0123", 123}, NumberCase{"  42", 42}, NumberCase{"+7", 7},
        NumberCase{"-5", -5}, NumberCase{"$1F", 31}, NumberCase{"x1F", 31}, NumberCase{"X1f", 31},
        NumberCase{"0x1F", 31}, NumberCase{"0X10", 16}, NumberCase{"-$10", -16},
        NumberCase{"2147483647", 2147483647}, NumberCase{"-2147483648", -2147483647 - 1},
        // stored codes
        NumberCase{"0", 0}, NumberCase{"000", 0}, NumberCase{"$0", 0}, NumberCase{"", 0}, NumberCase{" ", 0},
        NumberCase{"-", 0}, NumberCase{"$", 0}, NumberCase{"0x", 0}, NumberCase{"12 ", 0},
        NumberCase{"\t12", 0}, NumberCase{"12\r", 0}, NumberCase{"1 2", 0}, NumberCase{"2147483648", 0},
        NumberCase{"-2147483649", 0}, NumberCase{"$100000000", 0}, NumberCase{"99999999999999999999", 0},
        NumberCase{"1e3", 0}, NumberCase{"12.5", 0}, NumberCase{"+-1", 0}, NumberCase{"KV-12", 0},
        NumberCase{"0x1G", 0}, NumberCase{"١٢", 0} /* non-ASCII digits */));

TEST(ScanTextTest, TrimRemovesBlanksAndControlCharactersOnly)
{
    // Blanks and control characters up to 0x1F, NUL included, go from both ends; inner blanks
    // stay.
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral(" \t\r\n A B \x01\x1f")), QStringLiteral("A B"));
    EXPECT_EQ(TrimBlanksAndControls(QString(QChar(0)) + QStringLiteral("x") + QChar(0)), QStringLiteral("x"));
    // A no-break space is not a blank here.
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("\u00A0x")), QStringLiteral("\u00A0x"));
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("   ")), QString());
}

TEST(ScanTextTest, InformationItemsAreQuotedWithInnerQuotesDoubled)
{
    // No items give empty text and a single item comes back bare; two or more are each quoted,
    // with inner quotes doubled, and joined by commas, even when they hold no special characters.
    EXPECT_EQ(JoinQuotedItems({}), QString());
    EXPECT_EQ(JoinQuotedItems({QStringLiteral("plain")}), QStringLiteral("plain"));
    EXPECT_EQ(JoinQuotedItems({QStringLiteral("Диаметр: 10"), QStringLiteral("Тип: \"А\", Б")}),
              QStringLiteral("\"Диаметр: 10\",\"Тип: \"\"А\"\", Б\""));
    EXPECT_EQ(JoinQuotedItems({QStringLiteral("a,b"), QStringLiteral("c\td")}),
              QStringLiteral("\"a,b\",\"c\td\""));
}

struct DispatchCase {
    const char* name;
    const char* text;
    bool noOtherForm, catalogue, switchOn, dialogWaiting;
    TScanStep expected;
};

void PrintTo(const DispatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class DispatchTest : public ::testing::TestWithParam<DispatchCase>
{
};

TEST_P(DispatchTest, Decides)
{
    const DispatchCase c = GetParam();
    TScanSituation s;
    s.noOtherFormVisible = c.noOtherForm;
    s.catalogueShown = c.catalogue;
    s.switchOn = c.switchOn;
    s.codeDialogWaiting = c.dialogWaiting;
    EXPECT_EQ(int(DecideScan(QString::fromUtf8(c.text), s)), int(c.expected)) << c.name;
}

// A waiting code dialog takes every non-empty scan whatever the other flags; otherwise a tool is
// selected only with no other form visible, the catalogue shown and the switch on. Empty text is
// dropped even while the dialog waits. Cases are named by index because gtest names allow no
// spaces or commas.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchTest,
    ::testing::Values(DispatchCase{"catalogue, switch on", "12", true, true, true, false,
                                   TScanStep::SelectTool},
                      DispatchCase{"switch off", "12", true, true, false, false, TScanStep::Drop},
                      DispatchCase{"employees page", "12", true, false, true, false, TScanStep::Drop},
                      DispatchCase{"another dialog open", "12", false, true, true, false, TScanStep::Drop},
                      DispatchCase{"code dialog waits (a visible form)", "12", false, true, true, true,
                                   TScanStep::ToCodeDialog},
                      DispatchCase{"code dialog waits, switch off", "A-1", false, true, false, true,
                                   TScanStep::ToCodeDialog},
                      DispatchCase{"code dialog waits on employees page", "A-1", false, false, false, true,
                                   TScanStep::ToCodeDialog},
                      DispatchCase{"empty text", "", true, true, true, true, TScanStep::Drop}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::to_string(info.index); });

TEST(SerialFramingTest, DelimiterSettingsTranslate)
{
    // Only "#13", "#10" and "#13#10" are translated; any other setting, "#10#13" included, is
    // taken literally.
    EXPECT_EQ(TranslateComPortDelimiter(QStringLiteral("#13")), QStringLiteral("\r"));
    EXPECT_EQ(TranslateComPortDelimiter(QStringLiteral("#10")), QStringLiteral("\n"));
    EXPECT_EQ(TranslateComPortDelimiter(QStringLiteral("#13#10")), QStringLiteral("\r\n"));
    EXPECT_EQ(TranslateComPortDelimiter(QStringLiteral(";")), QStringLiteral(";"));
    EXPECT_EQ(TranslateComPortDelimiter(QStringLiteral("#10#13")), QStringLiteral("#10#13"));
}

TEST(SerialFramingTest, CyrillicInTheAnsiCodePageAndAsUtf8)
{
    const QByteArray cp1251("\xD4\xF0\xE5\xE7\xE0 \xA8\xB8", 8); // "Фреза Ёё"
    // The flag picks UTF-8; false reads the ANSI code page, so each two-byte UTF-8 Cyrillic letter
    // becomes two characters, and 5 letters give 10.
    EXPECT_EQ(DecodeScannerBytes(cp1251, false), QStringLiteral("Фреза Ёё"));
    const QByteArray utf8 = QStringLiteral("Фреза").toUtf8();
    EXPECT_EQ(DecodeScannerBytes(utf8, true), QStringLiteral("Фреза"));
    // UTF-8 bytes read as the code page give two characters each.
    EXPECT_EQ(DecodeScannerBytes(utf8, false).size(), 10);
}

TEST(SerialFramingTest, PauseModeWaitsForThePause)
{
    // A frame is emitted 150 ms after the last Feed: the feed at 149 restarts the wait, so 298 is
    // too early and 299 emits "0123\r" with its delimiter kept, once only.
    TSerialFramer framer(true, QStringLiteral("\r"), false);
    EXPECT_TRUE(framer.Feed("01", 0).isEmpty());
    EXPECT_TRUE(framer.Poll(149).isEmpty());
    EXPECT_TRUE(framer.Feed("23\r", 149).isEmpty());
    EXPECT_TRUE(framer.Poll(298).isEmpty());
    EXPECT_EQ(framer.Poll(299), QStringList{QStringLiteral("0123\r")});
    EXPECT_TRUE(framer.Poll(1000).isEmpty());
}

TEST(SerialFramingTest, EmptyDelimiterNeverMatchesAndTheBufferStaysBounded)
{
    // With an empty delimiter no frame ever completes; after 100 KiB of input the buffer must stay
    // within 65 KiB.
    TSerialFramer framer(false, QString(), false);
    EXPECT_TRUE(framer.Feed("abc\r", 0).isEmpty());
    EXPECT_EQ(framer.Buffer(), QStringLiteral("abc\r"));
    for (int i = 0; i < 100; ++i)
        framer.Feed(QByteArray(1024, 'x'), i);
    EXPECT_LE(framer.Buffer().size(), 65 * 1024);
}

} // namespace
