// The yardstick for the program's start: a Qt Widgets main window with a
// menu bar, shown maximized, quitting once it has painted itself.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>

namespace
{

class FirstPaintQuits : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_quitting) {
            m_quitting = true;
            std::fputs("shown\n", stdout); // for whoever times the start
            std::fflush(stdout);
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_quitting = false;
};

} // namespace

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
    window.installEventFilter(new FirstPaintQuits(&window));
    window.showMaximized();
    return app.exec();
}
