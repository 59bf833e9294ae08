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
            if (!text.isEmpty() && text[0].isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallTextKeyFilter(QWidget* control)
{
    auto* filter = new TextKeyFilter(control);
    control->installEventFilter(filter);
    // An editable combo box hands the keys it receives to its line edit by a
    // direct call, past that edit's filters, so both need the filter.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

void InstallNoTypingFilter(QWidget* control)
{
    control->installEventFilter(new NoTypingFilter(control));
}
