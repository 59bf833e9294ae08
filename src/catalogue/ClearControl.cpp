#include "catalogue/ClearControl.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>

namespace
{
const QDate kNoDate(2022, 12, 31);

// The calendar popup is a large widget that the picker makes when it is first
// opened; asking for it up front to set the week's first day made every
// picker's calendar at start. The popup opens on a click or a key, so the
// first of either sets it.
class MondayFirstWhenOpened : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::KeyPress) {
            static_cast<QDateEdit*>(watched)->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};
} // namespace

void ClearControl(QWidget* control, bool state)
{
    if (!control)
        return;
    const QSignalBlocker blocker(control);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setChecked(state);
    } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
        if (state)
            date->setDate(kNoDate);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const QSignalBlocker editBlocker(combo->lineEdit());
        combo->setCurrentIndex(state && combo->count() > 0 ? 0 : -1);
        if (!state && combo->isEditable())
            combo->setEditText(QString());
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->clear();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->clear();
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->clear();
    }
}

void SetupEmptyableDate(QWidget* picker, const QString& hint)
{
    auto* date = qobject_cast<QDateEdit*>(picker);
    if (!date)
        return;
    date->setDateRange(kNoDate, QDate(2084, 12, 31));
    date->setSpecialValueText(hint); // shown while the picker holds no date
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date->setCalendarPopup(true);
    date->installEventFilter(new MondayFirstWhenOpened(date));
    const QSignalBlocker blocker(date);
    date->setDate(kNoDate);
}

bool DateIsEmpty(const QWidget* picker)
{
    auto* date = qobject_cast<const QDateEdit*>(picker);
    return !date || date->date() <= kNoDate;
}
