#pragma once

#include <QObject>

#include <functional>

// Runs the catalogue query for a burst of filter changes once. The first
// change runs at once; changes that arrive before the event loop has come
// round twice after a run (keys typed while it ran) are served by one run
// after them, which reads the filter as it then stands: the last key wins.
class TQueryCoalescer : public QObject
{
    Q_OBJECT
public:
    TQueryCoalescer(std::function<void()> run, QObject* parent);

    void request();
    int runs() const { return m_runs; }

private:
    void runNow();
    void settle(int turnsLeft);

    std::function<void()> m_run;
    bool m_settling = false;
    bool m_pending = false;
    int m_runs = 0;
};
