// The yardstick for the program's start: a Qt Widgets main window with a
// menu bar, shown maximized, quitting once it has painted itself (by the
// program's own hook, so both are timed to the same moment).
#include "app/QuitWhenShown.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("Авторизация"));
    file->addAction(QStringLiteral("Вход"));
    file->addAction(QStringLiteral("Выход"));
    window.menuBar()->addMenu(QStringLiteral("Настройка"))->addAction(QStringLiteral("Параметры"));
    window.setCentralWidget(new QLabel(QStringLiteral("Каталог инструмента")));
    window.statusBar()->showMessage(QStringLiteral("Connected"));
    QuitWhenShownIfAsked(&window);
    window.showMaximized();
    return app.exec();
}
