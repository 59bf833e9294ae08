#pragma once

class QWidget;

// Typed characters refused by the free-text boxes (article, memos, places):
// "'", "`" and "~", unless Ctrl is held.
void InstallTextKeyFilter(QWidget* control);

// A picture list that takes no typing at all.
void InstallNoTypingFilter(QWidget* control);
