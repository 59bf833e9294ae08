/*
 * Key filters for the catalogue's text controls. Each one is an event filter object made for a
 * single control and parented to it, so it goes away with the control. A filter looks only at key
 * presses: returning true swallows the key, and every other event goes on to the base handler. On
 * an editable combo box, the refusing and the rewriting filters sit on both the combo and its line
 * edit.
 */
#include "catalogue/KeyFilters.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace
{

class TextKeyFilter final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Only a single character is judged, and a held Ctrl lets even these three through.
            if (!(key->modifiers() & Qt::ControlModifier) && text.size() == 1 &&
                QStringLiteral("'`~").contains(text))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class NoTypingFilter final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Arrows and other control keys carry no printable text and pass, so the control can
            // still be moved through by keyboard.
            if (!text.isEmpty() && text[0].isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class TypedTextKeyFilter final : public QObject
{
public:
    TypedTextKeyFilter(TypedTextFilter filter, QObject* parent) : QObject(parent), m_filter(filter) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.isEmpty() || !text[0].isPrint())
            return QObject::eventFilter(watched, event);
        // The filter sees only the typed text, never the box's contents; an unchanged result lets
        // the key go on as typed.
        const QString allowed = m_filter(text);
        if (allowed == text)
            return QObject::eventFilter(watched, event);
        QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
        if (auto* combo = qobject_cast<QComboBox*>(watched))
            edit = combo->lineEdit();
        // A rewritten key is inserted at the caret in place of the typed one; an empty result, or
        // a control with no line edit, drops the key.
        if (edit && !allowed.isEmpty())
            edit->insert(allowed);
        return true;
    }

private:
    TypedTextFilter m_filter;
};

// An editable combo box hands the keys it receives to its line edit by a
// direct call, past that edit's filters, so both need the filter.
void installOnControlAndEdit(QWidget* control, QObject* filter)
{
    control->installEventFilter(filter);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

} // namespace

void InstallTextKeyFilter(QWidget* control)
{
    installOnControlAndEdit(control, new TextKeyFilter(control));
}

void InstallNoTypingFilter(QWidget* control)
{
    control->installEventFilter(new NoTypingFilter(control));
}

void InstallTypedTextFilter(QWidget* control, TypedTextFilter filter)
{
    installOnControlAndEdit(control, new TypedTextKeyFilter(filter, control));
}
