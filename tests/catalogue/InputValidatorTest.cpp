/*
 * Checks the numeric key filter at two levels: parameter tables pass single keystrokes through the
 * decimal and integer character and delete rules via Apply, and widget tests install
 * NumericInputFilter on real controls and type into them with QTest. Each table row gives the
 * text, the selection, the key and what should reach the field. A key is accepted exactly when the
 * text it would leave still fits the shape. The widget tests show the same rules holding through
 * caret moves, shortcuts, clipboard keys and a control without editable text.
 */
#include "QtPrinters.h"

#include "catalogue/MyInputValidator.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace
{

using Shape = NumericInputFilter::Shape;
constexpr Shape Dec = Shape::Decimal;
constexpr Shape Int = Shape::Integer;
constexpr char16_t BS = 8;     // Backspace, as the character rules get it
constexpr char16_t DEL = 0x7f; // stands for the Delete key, which goes to the delete rules
// Zero serves as the expected character of a refused key, because a refused KeyResult carries a
// default QChar whose code is zero.
constexpr char16_t Refused = 0;

// One keystroke scenario: the current text, a selection given as start and length (length zero is
// a bare caret at selStart), and the key pressed.
struct KeyCase {
    Shape shape;
    const char* text;
    int selStart;
    int selLength;
    char16_t key;
    char16_t typed; // what reaches the field, Refused for nothing
};

// Lets googletest print a failing row readably; the key is written in hex, so DEL shows as U+7f.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << (c.shape == Dec ? "decimal \"" : "integer \"") << c.text << "\" sel " << c.selStart << '+'
        << c.selLength << " key U+" << std::hex << int(c.key);
}

// DEL goes to the delete rules, which only answer yes or no, so the answer is wrapped in a
// KeyResult carrying DEL on success and both kinds of row compare the same way; every other key
// goes to the character rule of the row's shape.
KeyResult Apply(const KeyCase& c)
{
    const QString text = QString::fromUtf8(c.text);
    if (c.key == DEL) {
        const bool allowed = c.shape == Dec ? DecimalDeleteRule(text, c.selStart, c.selLength)
                                            : IntegerDeleteRule(text, c.selStart, c.selLength);
        return {allowed, allowed ? QChar(DEL) : QChar()};
    }
    return c.shape == Dec ? DecimalKeyRule(text, c.selStart, c.selLength, QChar(c.key))
                          : IntegerKeyRule(text, c.selStart, c.selLength, QChar(c.key));
}

class NumericKeyRuleTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(NumericKeyRuleTest, AcceptsOnlyKeysThatKeepTheShape)
{
    const KeyResult result = Apply(GetParam());
    // Accepted and the returned character must agree: a refused row expects no character, an
    // accepted row expects the possibly rewritten key, such as a comma turned into a point.
    EXPECT_EQ(result.accepted, GetParam().typed != Refused);
    EXPECT_EQ(result.key.unicode(), GetParam().typed);
}

// Decimal rows allow up to three digits before and three after the point in each number, with one
// dash between two numbers: "12.345" refuses a fourth decimal while "1.5-2.25" still takes its
// third. The integer shape refuses both point and comma and allows three digits per side, so
// "999-999" refuses any further digit.
INSTANTIATE_TEST_SUITE_P(
    Typing, NumericKeyRuleTest,
    ::testing::Values(KeyCase{Dec, "", 0, 0, u'1', u'1'},       //
                      KeyCase{Dec, "12", 2, 0, u'3', u'3'},     //
                      KeyCase{Dec, "123", 3, 0, u'4', Refused}, // a fourth digit
                      KeyCase{Dec, "123", 0, 0, u'4', Refused}, // also in front
                      KeyCase{Dec, "12.345", 6, 0, u'6', Refused},
                      KeyCase{Dec, "12", 2, 0, u',', u'.'}, // the comma becomes a point
                      KeyCase{Dec, "12.", 3, 0, u'.', Refused}, KeyCase{Dec, "12.5", 4, 0, u',', Refused},
                      KeyCase{Dec, "12", 1, 0, u'.', u'.'}, // "1.2"
                      KeyCase{Dec, "", 0, 0, u'.', u'.'},   //
                      KeyCase{Dec, "", 0, 0, u'-', u'-'},   //
                      KeyCase{Dec, "10-2", 4, 0, u'0', u'0'}, KeyCase{Dec, "10-2", 4, 0, u'-', Refused},
                      KeyCase{Dec, "1.5-2", 5, 0, u'.', u'.'}, KeyCase{Dec, "1.5-2.25", 8, 0, u'5', u'5'},
                      KeyCase{Dec, "123", 0, 3, u'7', u'7'}, // the selection is replaced
                      KeyCase{Dec, "123", 1, 1, u',', u'.'}, // "1.3"
                      KeyCase{Int, "", 0, 0, u'.', Refused}, KeyCase{Int, "12", 2, 0, u',', Refused},
                      KeyCase{Int, "12", 2, 0, u'-', u'-'}, KeyCase{Int, "10-2", 4, 0, u'0', u'0'},
                      KeyCase{Int, "999-999", 7, 0, u'9', Refused},
                      KeyCase{Int, "999-999", 7, 0, u'-', Refused},
                      KeyCase{Int, "999-999", 3, 0, u'9', Refused},
                      KeyCase{Int, "999-999", 0, 7, u'5', u'5'}));

// Only ASCII digits and the separators pass; digits of other scripts, control characters arriving
// as characters, letters, spaces and plus are all refused.
INSTANTIATE_TEST_SUITE_P(ForeignCharacters, NumericKeyRuleTest,
                         ::testing::Values(KeyCase{Dec, "", 0, 0, u' ', Refused},
                                           KeyCase{Dec, "1", 1, 0, u'a', Refused},
                                           KeyCase{Dec, "1", 1, 0, u'+', Refused},
                                           KeyCase{Dec, "1", 1, 0, u'\r', Refused},   // Enter as a character
                                           KeyCase{Dec, "1", 1, 0, u'\x16', Refused}, // Ctrl+V as a character
                                           KeyCase{Dec, "1", 1, 0, u'\u0663', Refused}, // Arabic-Indic three
                                           KeyCase{Int, "1", 1, 0, u'\uff11', Refused}, // fullwidth one
                                           KeyCase{Int, "1", 1, 0, u'\u0661', Refused}));

// Backspace is judged by the text it would leave: with nothing to remove the text is unchanged and
// fits, but a pasted "1234" stays too long, so Backspace at its start is refused while at position
// 4 it leaves "123".
INSTANTIATE_TEST_SUITE_P(Backspace, NumericKeyRuleTest,
                         ::testing::Values(KeyCase{Dec, "", 0, 0, BS, BS},          // nothing to remove
                                           KeyCase{Dec, "1.5", 0, 0, BS, BS},       // at the start: unchanged
                                           KeyCase{Dec, "1234", 0, 0, BS, Refused}, // pasted, still too long
                                           KeyCase{Dec, "1234", 4, 0, BS, BS},      // leaves "123"
                                           KeyCase{Dec, "123.4", 4, 0, BS, Refused}, // would join "1234"
                                           KeyCase{Dec, "12-34", 2, 1, BS,
                                                   Refused},                    // removes the "-" selected
                                           KeyCase{Dec, "12-34", 3, 2, BS, BS}, // removes the selection only
                                           KeyCase{Int, "1-2", 2, 0, BS, BS}));

// In pasted "1234", deleting at 0 or 2 leaves three digits and is allowed, but at the end nothing
// goes and the text stays too long; in "123-456" removing "-" or "3-" joins too many digits,
// whereas removing "-456" leaves "123".
INSTANTIATE_TEST_SUITE_P(
    Delete, NumericKeyRuleTest,
    ::testing::Values(KeyCase{Dec, "1.5-2", 1, 0, DEL, DEL}, // "15-2"
                      KeyCase{Dec, "1234", 0, 0, DEL, DEL},  // pasted: any one digit may go
                      KeyCase{Dec, "1234", 2, 0, DEL, DEL},
                      KeyCase{Dec, "1234", 4, 0, DEL, Refused}, // at the end: still too long
                      KeyCase{Dec, "123-456", 3, 0, DEL, Refused},
                      KeyCase{Dec, "123-456", 2, 2, DEL, Refused}, // "12456"
                      KeyCase{Dec, "123-456", 3, 4, DEL, DEL},     // "123"
                      KeyCase{Dec, "", 0, 0, DEL, DEL},            //
                      KeyCase{Int, "12-3", 2, 0, DEL, DEL},        //
                      KeyCase{Int, "123-4", 3, 0, DEL, Refused}));

TEST(NumericInputFilterTest, TypingIntoAnEditKeepsTheDecimalShape)
{
    QLineEdit edit;
    NumericInputFilter::install(&edit, Shape::Decimal);

    QTest::keyClicks(&edit, QStringLiteral("1234"));
    // The fourth digit is dropped because "1234" does not fit.
    EXPECT_EQ(edit.text(), QStringLiteral("123"));

    edit.clear();
    // Only the first comma becomes a point; the second comma, the letter and the space are
    // refused, leaving "12.56".
    QTest::keyClicks(&edit, QStringLiteral("12,5,a 6"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.56"));

    // The caret before the point: Delete would join "1256", Backspace and then Delete fit.
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("12.56"));
    // Backspace removes the "2", leaving "1.56" with the caret before the point, so the following
    // Delete gives "156", which fits.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("156"));

    // Alt+A would type "a"; Ctrl+A is a shortcut and selects, so the digit replaces the selection.
    QTest::keyClick(&edit, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("156"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("7"));
    EXPECT_EQ(edit.text(), QStringLiteral("7"));

    // Enter is refused as a character by the rules, yet the edit must still emit returnPressed
    // exactly once.
    QSignalSpy returnPressed(&edit, &QLineEdit::returnPressed);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(returnPressed.count(), 1);
}

TEST(NumericInputFilterTest, TypingIntoAnEditableComboKeepsTheIntegerShape)
{
    QComboBox combo;
    combo.setEditable(true);
    NumericInputFilter::install(&combo, Shape::Integer);

    // Point and comma are refused for integers and the dash is kept; the seventh digit would be a
    // fourth on the right side, so "123-456" remains.
    QTest::keyClicks(&combo, QStringLiteral("1.2,3-4567"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("123-456"));

    QTest::keyClick(&combo, Qt::Key_Home);
    // A "9" at the start would make four digits before the dash and is refused, so the caret stays
    // at 0 and three Right presses put it before the dash.
    QTest::keyClicks(&combo, QStringLiteral("9"));
    QTest::keyClick(&combo, Qt::Key_Right);
    QTest::keyClick(&combo, Qt::Key_Right);
    QTest::keyClick(&combo, Qt::Key_Right);
    QTest::keyClick(&combo, Qt::Key_Delete); // the "-" would join six digits
    EXPECT_EQ(combo.currentText(), QStringLiteral("123-456"));
    // Backspace removes the "3" instead, and "12-456" fits.
    QTest::keyClick(&combo, Qt::Key_Backspace);
    EXPECT_EQ(combo.currentText(), QStringLiteral("12-456"));
}

TEST(NumericInputFilterTest, ClipboardShortcutsAreRefusedInEditsAndCombos)
{
    QLineEdit edit;
    QComboBox combo;
    combo.setEditable(true);
    NumericInputFilter::install(&edit, Shape::Decimal);
    NumericInputFilter::install(&combo, Shape::Decimal);
    // The same keys go to both controls; both are cleared after each pass, so the concatenation
    // compares only the text of the control being typed into.
    for (QWidget* control : std::initializer_list<QWidget*>{&edit, &combo}) {
        QGuiApplication::clipboard()->setText(QStringLiteral("abc'1234"));
        QTest::keyClicks(control, QStringLiteral("12"));
        // Neither paste shortcut may insert the clipboard text, and after select-all, cut must
        // leave the text and copy must leave the clipboard unchanged.
        QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(edit.text() + combo.currentText(), QStringLiteral("12"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc'1234"));
        edit.clear();
        combo.setEditText(QString());
    }
}

TEST(NumericInputFilterTest, ControlWithoutEditableTextGetsNoCharacters)
{
    QSpinBox spin;
    NumericInputFilter::install(&spin, Shape::Integer);

    // The spin box has no editable text for the filter to judge, so the digit never arrives and
    // the value stays at the QSpinBox default of 0.
    QTest::keyClicks(&spin, QStringLiteral("5"));
    EXPECT_EQ(spin.value(), 0);
    QTest::keyClick(&spin, Qt::Key_Up); // arrows still step it
    EXPECT_EQ(spin.value(), 1);
}

} // namespace
