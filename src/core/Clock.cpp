/*
 * Returns the pinned moment while a valid one is set, otherwise the real local time. reset pins an
 * invalid moment, which unpins the clock.
 */
#include "core/Clock.h"

#include <QMutex>

namespace
{
QMutex fixedMutex;
QDateTime fixedMoment;
} // namespace

QDateTime Clock::now()
{
    QMutexLocker lock(&fixedMutex);
    return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& moment)
{
    QMutexLocker lock(&fixedMutex);
    fixedMoment = moment;
}

void Clock::reset()
{
    setFixed(QDateTime());
}
