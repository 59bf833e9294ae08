#pragma once

class QString;
class QWidget;

// Sets one control to its empty or given state without running what a user
// change would run: a check box or radio button gets checked = state; a date
// picker becomes empty when state is true; a combo goes to entry 0 when state
// is true, else to no entry with empty text; an edit or memo is emptied.
void ClearControl(QWidget* control, bool state);

// The date pickers' empty state: their lowest date stands for "no date".
void SetupEmptyableDate(QWidget* picker, const QString& hint);
bool DateIsEmpty(const QWidget* picker);
