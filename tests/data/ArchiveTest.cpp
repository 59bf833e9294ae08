/*
 * Checks MoveOldToolsToArchive on a first-install database on dm1 with the clock fixed at kNow.
 * Each case sets DaysMoveToolInArhiv, the last-run time in the service row and one tool, runs
 * once, then checks the tool's Arhiv flag and whether the service row's TDateTime moved to now.
 * The table expects a tool to be archived only when nothing is in the store or the workshop, it
 * was used before the cut-off day, and the last run is more than 30 days back or absent. Further
 * tests cover a missing service row, a missing service table and a failing update.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/Archive.h"

#include <optional>

namespace
{

const QDateTime kNow(QDate(2026, 6, 15), QTime(10, 0));
// How TDateTime reads back after a run at kNow.
const QString kNowText = QStringLiteral("2026-06-15 10:00:00");

// A first-install database on dm1 at a fixed time, with tools added by the test.
class ArchiveTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The clock is fixed before the database opens, so the run stamps the service row with
        // exactly kNowText.
        Clock::setFixed(kNow);
        openDatabaseOnDm1();
    }

    void exec(const QString& sql)
    {
        dm1->fdc1.setSql(sql);
        dm1->fdc1.execSql();
    }

    void setDays(int days)
    {
        Config->Ini()->writeInteger(QStringLiteral("Settings"), QStringLiteral("DaysMoveToolInArhiv"), days);
    }

    void setLastRun(const std::optional<QDateTime>& moment)
    {
        // No moment means NULL, which is the never-run state of a fresh install.
        if (!moment) {
            exec(QStringLiteral("UPDATE service SET TDateTime=NULL WHERE KeyId='DateMoveToolsInArhiv'"));
            return;
        }
        dm1->fdc1.setSql(
            QStringLiteral("UPDATE service SET TDateTime=:pT WHERE KeyId='DateMoveToolsInArhiv'"));
        dm1->fdc1.setDate(QStringLiteral("pT"), *moment);
        dm1->fdc1.execSql();
    }

    // Adds a tool and returns its key; lastUse empty leaves DateLastUse NULL.
    qint64 addTool(int kolvo, int kolvoVCehu, int kolvoVPeretochke, const std::optional<QDateTime>& lastUse)
    {
        TDbQuery& c = dm1->fdc1;
        c.setSql(
            QStringLiteral("INSERT INTO tools_sklad (Article, TipId, Kolvo, KolvoVCehu, KolvoVPeretochke, "
                           "DateLastUse, Arhiv) VALUES ('T', 1, :pK, :pC, :pP, :pD, 0)"));
        c.setInteger(QStringLiteral("pK"), kolvo);
        c.setInteger(QStringLiteral("pC"), kolvoVCehu);
        c.setInteger(QStringLiteral("pP"), kolvoVPeretochke);
        if (lastUse)
            c.setDate(QStringLiteral("pD"), *lastUse);
        else
            c.setInteger(QStringLiteral("pD"), std::nullopt);
        c.execSql();
        // The new ToolId, used to read Arhiv back.
        return c.lastInsertId();
    }

    bool archived(qint64 toolId)
    {
        dm1->fdq1.setSql(QStringLiteral("SELECT Arhiv FROM tools_sklad WHERE ToolId=:pId"));
        dm1->fdq1.setInteger(QStringLiteral("pId"), toolId);
        dm1->fdq1.open();
        return dm1->fdq1.asBoolean(QStringLiteral("Arhiv"));
    }

    QString lastRun()
    {
        dm1->fdq1.setSql(QStringLiteral("SELECT TDateTime FROM service WHERE KeyId='DateMoveToolsInArhiv'"));
        dm1->fdq1.open();
        // Returns the word NULL so that a NULL column can be compared as text with the value
        // before the run.
        return dm1->fdq1.isNull(QStringLiteral("TDateTime"))
                   ? QStringLiteral("NULL")
                   : dm1->fdq1.asString(QStringLiteral("TDateTime"));
    }

    void run() { MoveOldToolsToArchive(*dm1, *Config); }
};

struct ArchiveCase {
    const char* name;
    int days;                         // DaysMoveToolInArhiv
    std::optional<QDateTime> lastRun; // the service row; empty: never run
    int kolvo, kolvoVCehu, kolvoVPeretochke;
    std::optional<QDateTime> lastUse; // empty: never used
    // Expected Arhiv after the run.
    bool archived;
    // Whether TDateTime must become kNowText; otherwise it must equal its value before the run.
    bool serviceTouched;
};

// Midnight or another time on a day counted back from kNow's date. For example, ago(30, QTime(0,
// 0)) is the start of the day 30 days before; without a time it is noon.
QDateTime ago(int days, QTime time = QTime(12, 0))
{
    return QDateTime(kNow.date().addDays(-days), time);
}

// With 365 days, a use at midnight 365 days back stays but one at 23:59 366 days back is archived,
// so the cut-off is a day boundary rather than kNow's 10:00. A last run at midnight 30 days back
// waits, while 23:00 31 days back runs. Zero or negative days archive nothing and leave the
// service row as it was.
const ArchiveCase kArchiveCases[] = {
    {"FirstRunArchivesIdleToolAwayForRegrinding", 365, std::nullopt, 0, 0, 2, ago(400), true, true},
    {"ToolInTheStoreStays", 365, std::nullopt, 1, 0, 0, ago(400), false, true},
    {"ToolInTheWorkshopStays", 365, std::nullopt, 0, 1, 0, ago(400), false, true},
    {"RecentlyUsedToolStays", 365, std::nullopt, 0, 0, 0, ago(300), false, true},
    {"UsedOnTheCutOffDayStays", 365, std::nullopt, 0, 0, 0, ago(365, QTime(0, 0)), false, true},
    {"UsedLateTheDayBeforeTheCutOffIsArchived", 365, std::nullopt, 0, 0, 0, ago(366, QTime(23, 59)), true,
     true},
    {"NeverUsedToolStays", 365, std::nullopt, 0, 0, 0, std::nullopt, false, true},
    {"ShorterIdlePeriod", 30, std::nullopt, 0, 0, 0, ago(40), true, true},
    {"LastRun30DaysAgoWaits", 365, ago(30, QTime(0, 0)), 0, 0, 0, ago(400), false, false},
    {"LastRun31DaysAgoRuns", 365, ago(31, QTime(23, 0)), 0, 0, 0, ago(400), true, true},
    {"ZeroDaysSwitchesItOff", 0, std::nullopt, 0, 0, 0, ago(4000), false, false},
    {"NegativeDaysCountAsZero", -5, std::nullopt, 0, 0, 0, ago(1), false, false},
};

class ArchiveCases : public ArchiveTest, public ::testing::WithParamInterface<ArchiveCase>
{
};

TEST_P(ArchiveCases, ArchivesAndMovesTheDateAsExpected)
{
    const ArchiveCase& c = GetParam();
    setDays(c.days);
    setLastRun(c.lastRun);
    // Read before the tool is added, so an untouched row compares equal.
    const QString before = lastRun();
    const qint64 tool = addTool(c.kolvo, c.kolvoVCehu, c.kolvoVPeretochke, c.lastUse);
    run();
    EXPECT_EQ(archived(tool), c.archived);
    EXPECT_EQ(lastRun(), c.serviceTouched ? kNowText : before);
    // None of the table cases may show a box.
    EXPECT_TRUE(dialogs.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ArchiveCases, ::testing::ValuesIn(kArchiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first run stamps kNow. A run one hour later is still inside the wait, so the idle tool stays
// and the stamp is unchanged.
TEST_F(ArchiveTest, SecondStartTheSameDayDoesNotArchive)
{
    run();
    EXPECT_EQ(lastRun(), kNowText);
    const qint64 tool = addTool(0, 0, 0, ago(400));
    Clock::setFixed(kNow.addSecs(3600));
    run();
    EXPECT_FALSE(archived(tool));
    EXPECT_EQ(lastRun(), kNowText);
}

TEST_F(ArchiveTest, MissingServiceRowIsReportedAndNothingArchived)
{
    // With no service row there is nothing to decide by, and a box is expected instead.
    exec(QStringLiteral("DELETE FROM service"));
    const qint64 tool = addTool(0, 0, 0, ago(400));
    run();
    EXPECT_FALSE(archived(tool));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("{737FCC67-0084-45DA-BB88-F7E781DCD10F}")});
}

TEST_F(ArchiveTest, UnreadableServiceTableIsReported)
{
    exec(QStringLiteral("DROP TABLE service"));
    const qint64 tool = addTool(0, 0, 0, ago(400));
    run();
    EXPECT_FALSE(archived(tool));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("{91462F2F-F639-49E9-B5FD-1D666D892980}")});
}

TEST_F(ArchiveTest, FailingUpdateRollsBothBackQuietly)
{
    // The trigger makes every update of service fail. Archiving and the new date must roll back
    // together, with no transaction left open and only a log entry.
    exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON service BEGIN SELECT RAISE(ABORT, 'refused'); "
                       "END"));
    const qint64 tool = addTool(0, 0, 0, ago(400));
    run();
    EXPECT_FALSE(dm1->fdCon1.inTransaction());
    EXPECT_FALSE(archived(tool));
    // NULL, as the fresh install left it.
    EXPECT_EQ(lastRun(), QStringLiteral("NULL"));
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(readFile(QStringLiteral("Err.log"))
                    .contains(QStringLiteral("{85EFA65E-5AEB-493F-A066-163B841496BE}")));
}

} // namespace
