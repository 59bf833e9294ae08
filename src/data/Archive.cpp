/*
 * Archives tools that have been idle a long time, at most once per fixed interval.
 * MoveOldToolsToArchive reads the day count from the settings file and asks readLastRun whether
 * the service row's date is old enough. Only then does archiveIdleTools run its two updates. Both
 * helpers use the shared query objects of Tdm1 and close them before and after use. Any failure is
 * logged and leaves the archiving for a later call.
 */
#include "data/Archive.h"

#include "core/Clock.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/Tdm1.h"

namespace
{

// One key names the service row, both for the check and for the date stamp written after a run.
const QString kServiceKey = QStringLiteral("DateMoveToolsInArhiv");
constexpr int kDaysBetweenRuns = 31;

enum class LastRun { Due, NotDue, Failed };

// A missing row counts as Failed, not Due, so the archiving does not run without the row that
// records it. A run 31 or more days back is due; one 30 days back is not.
LastRun readLastRun(Tdm1& dm, const QDate& today)
{
    try {
        // fdq1 is shared, so it is closed first in case an earlier user left it open.
        dm.fdq1.close();
        dm.fdq1.setSql(QStringLiteral("SELECT TOP 1 TDateTime FROM service WHERE KeyId=:pKeyId"));
        dm.fdq1.setString(QStringLiteral("pKeyId"), kServiceKey);
        dm.fdq1.open();
        if (dm.fdq1.isEmpty()) {
            dm.fdq1.close();
            LogError(QStringLiteral("{737FCC67-0084-45DA-BB88-F7E781DCD10F}"), true);
            return LastRun::Failed;
        }
        // NULL means it never ran.
        const bool due =
            dm.fdq1.isNull(QStringLiteral("TDateTime")) ||
            dm.fdq1.asDateTime(QStringLiteral("TDateTime")).date() <= today.addDays(-kDaysBetweenRuns);
        dm.fdq1.close();
        return due ? LastRun::Due : LastRun::NotDue;
    } catch (...) {
        dm.fdq1.close();
        LogError(QStringLiteral("{91462F2F-F639-49E9-B5FD-1D666D892980}"), true);
        return LastRun::Failed;
    }
}

void archiveIdleTools(Tdm1& dm, const QDate& lastUseBefore)
{
    try {
        // Both updates share one transaction, so the date stamp moves only together with the
        // archiving. A rollback leaves the run due for the next call.
        dm.fdCon1.startWriteTransaction();
        dm.fdc1.close();
        dm.fdc1.setSql(
            QStringLiteral("UPDATE tools_sklad SET Arhiv=:pArhiv WHERE Kolvo<1 AND KolvoVCehu<1 AND "
                           "DateLastUse<:pDateLastUse"));
        dm.fdc1.setBoolean(QStringLiteral("pArhiv"), true);
        // The cut-off is midnight, so a tool last used on the cut-off day itself is kept.
        dm.fdc1.setDate(QStringLiteral("pDateLastUse"), lastUseBefore.startOfDay());
        dm.fdc1.execSql();
        dm.fdc1.close();
        dm.fdc1.setSql(QStringLiteral("UPDATE service SET TDateTime=NOW() WHERE KeyId=:pKeyId"));
        dm.fdc1.setString(QStringLiteral("pKeyId"), kServiceKey);
        dm.fdc1.execSql();
        dm.fdCon1.commit();
    } catch (...) {
        try {
            dm.fdCon1.rollback();
        } catch (...) {
            // The report below is what the user needs; the engine rolls back itself on close.
        }
        LogError(QStringLiteral("{85EFA65E-5AEB-493F-A066-163B841496BE}"), false);
    }
}

} // namespace

void MoveOldToolsToArchive(Tdm1& dm, const TConfig& config)
{
    // Read from the settings file at each call, with 365 when the key is absent, rather than from
    // the value cached in config.
    const int days =
        config.Ini()->readInteger(QStringLiteral("Settings"), QStringLiteral("DaysMoveToolInArhiv"), 365);
    // A negative count would put the cut-off in the future and archive every
    // idle tool at once; it switches the archiving off like 0.
    if (days <= 0)
        return;
    const QDate today = Clock::now().date();
    if (readLastRun(dm, today) != LastRun::Due)
        return;
    // Example: with 365 days, idle tools whose last use is before the start of the day one year
    // back are archived.
    archiveIdleTools(dm, today.addDays(-days));
}
