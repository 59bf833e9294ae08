#pragma once

class QWidget;

// With KERVALA_QUIT_WHEN_SHOWN set in the environment, the program quits as
// soon as the window has painted itself for the first time, after writing
// "shown" to its standard output: how long the start takes can then be timed
// from outside.
void QuitWhenShownIfAsked(QWidget* window);
