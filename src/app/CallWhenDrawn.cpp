/*
 * Runs a call once after a window's first paint. A DrawnCall is owned by the context, so it and
 * its call die with it. It filters the window's events and queues fire on the first Paint; a check
 * queued at construction fires at once instead when the window is gone, hidden or already painted.
 * fire removes the filter, deletes the object and runs the call.
 */
#include "app/CallWhenDrawn.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace
{

class DrawnCall : public QObject
{
public:
    DrawnCall(QWidget& window, QObject& context, std::function<void()> call)
        : QObject(&context), m_window(&window), m_call(std::move(call))
    {
        // Watching from now on sees a paint that happens before the check below.
        window.installEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_painted || !m_window || !m_window->isVisible())
                    fire();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // After the paint has been handed to the screen.
            QMetaObject::invokeMethod(this, &DrawnCall::fire, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void fire()
    {
        if (!m_call)
            return;
        const std::function<void()> call = std::move(m_call);
        // Cleared before the call, so a second queued fire (from the paint and from the
        // construction check) returns early.
        m_call = nullptr;
        if (m_window)
            m_window->removeEventFilter(this);
        deleteLater();
        call();
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_call;
    bool m_painted = false;
};

} // namespace

void CallWhenDrawn(QWidget& window, QObject& context, std::function<void()> call)
{
    new DrawnCall(window, context, std::move(call));
}
