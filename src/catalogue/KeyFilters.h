#pragma once

#include <QString>

class QWidget;

// Typed characters refused by the free-text boxes (article, memos, places):
// "'", "`" and "~", unless Ctrl is held.
void InstallTextKeyFilter(QWidget* control);

// A picture list that takes no typing at all.
void InstallNoTypingFilter(QWidget* control);

// Typed characters pass through filter (typed text in, allowed text out)
// before they reach a line edit or an editable combo box; control keys
// (Backspace, Ctrl+C/V) pass unchanged, so pasted text is not filtered.
using TypedTextFilter = QString (*)(const QString& typed);
void InstallTypedTextFilter(QWidget* control, TypedTextFilter filter);
