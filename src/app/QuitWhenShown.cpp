/*
 * When the environment variable is set, hooks the window's first paint to print a marker line and
 * end the event loop.
 */
#include "app/QuitWhenShown.h"

#include "app/CallWhenDrawn.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdio>

void QuitWhenShownIfAsked(QWidget* window)
{
    if (!qEnvironmentVariableIsSet("KERVALA_QUIT_WHEN_SHOWN"))
        return;
    CallWhenDrawn(*window, *window, [] {
        std::fputs("shown\n", stdout); // for whoever times the start
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}
