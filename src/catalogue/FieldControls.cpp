/*
 * Reads, shows and watches the value of a tool field's control by casting the widget to each
 * supported kind; any other widget, or null, reads as blank and gets no behaviour. The show
 * functions block the control's signals, so the callbacks attached by ConnectFieldControl run only
 * for user changes.
 */
#include "catalogue/FieldControls.h"

#include "catalogue/KeyFilters.h"
#include "catalogue/MyInputValidator.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

QString FieldControlText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return QString();
}

QStringList FieldControlLines(const QWidget* control)
{
    const auto* memo = qobject_cast<const QPlainTextEdit*>(control);
    // Anything but a memo, null included, gives one empty line rather than an empty list, the same
    // shape an empty memo splits into.
    return memo ? memo->toPlainText().split(QLatin1Char('\n')) : QStringList{QString()};
}

void ShowFieldText(QWidget* control, const QString& text)
{
    const QSignalBlocker blocker(control);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) {
        // The index is cleared first, so no entry stays selected under the new edit text.
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    } else if (combo) {
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
                found = i;
        combo->setCurrentIndex(found);
    }
}

void ShowFieldLines(QWidget* control, const QStringList& lines)
{
    const QSignalBlocker blocker(control);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void InstallFieldKeyRules(QWidget* control, FieldKind kind)
{
    const auto* combo = qobject_cast<const QComboBox*>(control);
    if (combo && !combo->isEditable())
        return; // a list is picked from, never typed into
    switch (kind) {
    case FieldKind::Decimal:
        NumericInputFilter::install(control, NumericInputFilter::Shape::Decimal);
        break;
    case FieldKind::Integer:
        NumericInputFilter::install(control, NumericInputFilter::Shape::Integer);
        break;
    case FieldKind::Text:
    case FieldKind::Memo:
        InstallTextKeyFilter(control);
        break;
    case FieldKind::List:
    case FieldKind::Choice:
        break;
    }
}

void ConnectFieldControl(QWidget* control, QObject* context, const std::function<void()>& changed)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // on Enter and when left after a change
        QObject::connect(edit, &QLineEdit::editingFinished, context, changed);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An editable combo reports both a picked entry and each keystroke, so changed can run
        // once per typed character.
        QObject::connect(combo, &QComboBox::activated, context, changed);
        if (combo->isEditable())
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, context, changed);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        // textChanged also fires on programmatic changes; ShowFieldLines blocks signals to keep
        // those from calling changed.
        QObject::connect(memo, &QPlainTextEdit::textChanged, context, changed);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // clicked, unlike toggled, is not emitted by setChecked, so only user clicks call changed.
        QObject::connect(button, &QAbstractButton::clicked, context, changed);
    }
}
