#include "app/QuitWhenShown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <QWidget>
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
            // After the paint has reached the screen.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_quitting = false;
};

} // namespace

void QuitWhenShownIfAsked(QWidget* window)
{
    if (qEnvironmentVariableIsSet("KERVALA_QUIT_WHEN_SHOWN"))
        window->installEventFilter(new FirstPaintQuits(window));
}
