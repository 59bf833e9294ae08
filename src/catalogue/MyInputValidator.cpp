#include "catalogue/MyInputValidator.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace
{

constexpr QChar Backspace(8);

// \d is ASCII only here (no UseUnicodePropertiesOption). The patterns are
// anchored with \A…\z, because "$" would also let a trailing newline through.
const QRegularExpression& DecimalShape()
{
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(\d{0,3}(\.\d{0,3})?(-\d{0,3}(\.\d{0,3})?)?)")));
    return shape;
}

const QRegularExpression& IntegerShape()
{
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(\d{0,3}(-\d{0,3})?)")));
    return shape;
}

bool Fits(const QString& text, const QRegularExpression& shape)
{
    return text.isEmpty() || shape.match(text).hasMatch();
}

struct Selection {
    qsizetype start;
    qsizetype length;
};

// A caller's selection kept inside the text, so that no edit below can pad it.
Selection Clamp(const QString& text, int selStart, int selLength)
{
    const qsizetype start = std::clamp<qsizetype>(selStart, 0, text.size());
    return {start, std::clamp<qsizetype>(selLength, 0, text.size() - start)};
}

QString AfterBackspace(QString text, Selection sel)
{
    if (sel.length > 0)
        return text.remove(sel.start, sel.length);
    if (sel.start > 0)
        return text.remove(sel.start - 1, 1);
    return text;
}

QString AfterDelete(QString text, Selection sel)
{
    if (sel.length > 0)
        return text.remove(sel.start, sel.length);
    if (sel.start < text.size())
        return text.remove(sel.start, 1);
    return text;
}

KeyResult KeyRule(const QString& text, int selStart, int selLength, QChar key,
                  const QRegularExpression& shape, bool decimal)
{
    const Selection sel = Clamp(text, selStart, selLength);
    QString result;
    if (key == Backspace) {
        result = AfterBackspace(text, sel);
    } else {
        const bool allowed = (key >= u'0' && key <= u'9') || key == u'-' || (decimal && key == u'.');
        if (!allowed)
            return {};
        result = QString(text).replace(sel.start, sel.length, key);
    }
    if (!Fits(result, shape))
        return {};
    return {true, key};
}

// Copying, cutting and pasting by keyboard would bring unchecked text in
// (pasting) or take it out, so the numeric fields refuse all three; the
// mouse's context menu still pastes.
bool isClipboardShortcut(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.size() == 1 && (text[0] == QChar(3) || text[0] == QChar(0x16) || text[0] == QChar(0x18)))
        return true;
    return key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Paste) ||
           key.matches(QKeySequence::Cut);
}

} // namespace

KeyResult DecimalKeyRule(const QString& text, int selStart, int selLength, QChar key)
{
    // Either separator may be typed; the field always holds a point.
    if (key == u',')
        key = u'.';
    return KeyRule(text, selStart, selLength, key, DecimalShape(), true);
}

KeyResult IntegerKeyRule(const QString& text, int selStart, int selLength, QChar key)
{
    return KeyRule(text, selStart, selLength, key, IntegerShape(), false);
}

bool DecimalDeleteRule(const QString& text, int selStart, int selLength)
{
    return Fits(AfterDelete(text, Clamp(text, selStart, selLength)), DecimalShape());
}

bool IntegerDeleteRule(const QString& text, int selStart, int selLength)
{
    return Fits(AfterDelete(text, Clamp(text, selStart, selLength)), IntegerShape());
}

NumericInputFilter::NumericInputFilter(Shape shape, QObject* parent) : QObject(parent), m_shape(shape)
{
}

void NumericInputFilter::install(QWidget* control, Shape shape)
{
    control->installEventFilter(new NumericInputFilter(shape, control));
}

bool NumericInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A line edit types the text of every key but Ctrl and Ctrl+Shift ones
    // (AltGr arrives as Ctrl+Alt on Windows), so only those are sure shortcuts.
    const bool shortcut =
        modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);

    // An editable combo box hands its keys to its line edit, which may be
    // replaced at any time, so it is looked up per key.
    QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
    if (const auto* combo = qobject_cast<QComboBox*>(watched))
        edit = combo->lineEdit();
    QString text;
    int selStart = 0;
    int selLength = 0;
    if (edit) {
        text = edit->text();
        selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        selLength = edit->selectionLength();
    }
    const bool decimal = m_shape == Shape::Decimal;

    QChar key;
    const QString typed = keyEvent->text();
    if (isClipboardShortcut(*keyEvent))
        return true;
    if (keyEvent->key() == Qt::Key_Delete) {
        if (!plain)
            return false; // word deletion and the like, as unchecked as pasting
        // Without an edit there is no text to check, so the empty text passes.
        return !(decimal ? DecimalDeleteRule(text, selStart, selLength)
                         : IntegerDeleteRule(text, selStart, selLength));
    } else if (keyEvent->key() == Qt::Key_Backspace) {
        if (!plain)
            return false;
        key = Backspace;
    } else if (shortcut || typed.isEmpty() || typed.front() < u' ') {
        return false; // types nothing: Ctrl+C, Enter, Tab, Escape, the arrows
    } else if (typed.size() > 1) {
        return true; // the rules judge one character at a time
    } else {
        key = typed.front();
    }

    if (!edit)
        return true;
    const KeyResult result = decimal ? DecimalKeyRule(text, selStart, selLength, key)
                                     : IntegerKeyRule(text, selStart, selLength, key);
    if (!result.accepted)
        return true;
    if (result.key != key) {
        edit->insert(QString(result.key));
        return true;
    }
    return false;
}
