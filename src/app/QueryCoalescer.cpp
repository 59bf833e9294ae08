#include "app/QueryCoalescer.h"

TQueryCoalescer::TQueryCoalescer(std::function<void()> run, QObject* parent)
    : QObject(parent), m_run(std::move(run))
{
}

void TQueryCoalescer::request()
{
    if (m_settling) {
        m_pending = true;
        return;
    }
    runNow();
}

void TQueryCoalescer::runNow()
{
    m_pending = false;
    ++m_runs;
    m_run();
    // Window-system events and posted events take turns differently on each
    // event dispatcher; two turns let every key queued during the run arrive.
    m_settling = true;
    settle(2);
}

void TQueryCoalescer::settle(int turnsLeft)
{
    QMetaObject::invokeMethod(
        this,
        [this, turnsLeft] {
            if (turnsLeft > 1) {
                settle(turnsLeft - 1);
                return;
            }
            m_settling = false;
            if (m_pending)
                runNow();
        },
        Qt::QueuedConnection);
}
