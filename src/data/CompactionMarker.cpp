#include "data/CompactionMarker.h"

#include <cmath>

namespace
{
const QDate kOleEpoch(1899, 12, 30);
constexpr double kDaysBetweenCompactions = 10;
} // namespace

qint64 OleDayNumber(const QDate& date)
{
    return kOleEpoch.daysTo(date);
}

QByteArray CompactionMarkerText(const QDate& day)
{
    return QByteArray::number(OleDayNumber(day)) + "\r\n";
}

bool CompactionDue(const QString& markerText, const QDateTime& now)
{
    bool ok = false;
    const qint64 day = markerText.trimmed().toLongLong(&ok);
    if (!ok || day <= 0)
        return true;
    const QDateTime dayStart = kOleEpoch.addDays(day).startOfDay();
    const double daysBetween = double(dayStart.msecsTo(now)) / (24.0 * 3600 * 1000);
    // Counted both ways: a marker written while the clock was far ahead must
    // not hold the compaction off for years.
    return std::abs(daysBetween) >= kDaysBetweenCompactions;
}
