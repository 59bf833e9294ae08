#pragma once

#include "catalogue/ToolFields.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

// What the filter panel does with the control of a tool's field, whatever
// the control is: a line edit, an editable combo (a number typed or picked),
// a list combo or a memo.

// The control's text as it stands; a list's empty first entry reads as blank.
QString FieldControlText(const QWidget* control);
QStringList FieldControlLines(const QWidget* control);
// Shows a value as the program does: nothing runs. A list shows the entry
// with this text (letter case ignored), or none.
void ShowFieldText(QWidget* control, const QString& text);
void ShowFieldLines(QWidget* control, const QStringList& lines);
// The key rules of the field's kind on a control the user types into.
void InstallFieldKeyRules(QWidget* control, FieldKind kind);
// Calls changed when the user has changed the value: a list entry picked, a
// number typed or picked, an edit left after a change, a memo typed into,
// a button of a choice clicked.
void ConnectFieldControl(QWidget* control, QObject* context, const std::function<void()>& changed);
