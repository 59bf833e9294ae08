/*
 * Checks AutoCompactDatabase on a demo database in the program folder with the clock fixed at
 * kNow. The database is compacted only when the day number in the marker file is ten or more days
 * old, or when the marker is unreadable as a number. Compaction copies the file to a backup, has
 * the engine write a compacted target, and replaces the database with it. SetCompactionStepHook
 * injects faults at the Replace step, and python3 child processes hold locks or transactions from
 * outside. Every test compares DbState (integrity check plus row counts) against the state
 * recorded in SetUp, or expects the exact box identifiers or log entries.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/Compaction.h"
#include "data/CompactionMarker.h"
#include "data/CompanionLock.h"
#include "data/ConnectDatabase.h"
#include "data/DbError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <functional>
#include <unistd.h>

namespace
{

const QDateTime kNow(QDate(2026, 6, 15), QTime(10, 0));

// What a later start finds in a database file.
struct DbState {
    QString integrity;
    // -1 means not read, for instance because opening threw first.
    qint64 tools = -1;
    qint64 users = -1;
    bool operator==(const DbState&) const = default;
};

// Lets gtest print a DbState when an equality check fails.
void PrintTo(const DbState& s, std::ostream* os)
{
    *os << s.integrity.toStdString() << ", " << s.tools << " tools, " << s.users << " users";
}

// Opens its own connection, so the state reflects what is on disk. A DbError message is stored as
// the integrity text, which makes a broken or missing file compare unequal to a good state.
DbState stateOf(const QString& file)
{
    DbState state;
    try {
        TDbConnection connection;
        connection.open(file, QString(), false);
        TDbQuery q(&connection);
        q.setSql(QStringLiteral("PRAGMA integrity_check"));
        q.open();
        state.integrity = q.valueAt(0, 0).toString();
        q.setSql(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM tools_sklad) AS T, (SELECT COUNT(*) FROM sotrudniki) "
            "AS U"));
        q.open();
        state.tools = q.asInteger(QStringLiteral("T"));
        state.users = q.asInteger(QStringLiteral("U"));
    } catch (const DbError& e) {
        state.integrity = e.message();
    }
    return state;
}

// Sets a file or folder read-only even for root (the immutable flag), and
// puts it back when the guard goes.
class ReadOnly
{
public:
    explicit ReadOnly(const QString& path) : m_path(path)
    {
        // Root ignores permission bits, so the immutable flag is used instead. ok() is false when
        // chattr or setPermissions fails, and tests then skip.
        if (m_root)
            m_ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        else
            m_ok = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~ReadOnly()
    {
        if (m_root)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        // Owner read, write and execute are restored in both cases, so the scratch folder can be
        // removed afterwards.
        QFile::setPermissions(m_path,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool ok() const { return m_ok; }

private:
    QString m_path;
    // A default member initialiser, so it is set before the constructor body reads it.
    bool m_root = getuid() == 0;
    bool m_ok = false;
};

// A demo database beside the program at a fixed time.
class CompactionTest : public ProgramFolderTest
{
public:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        Clock::setFixed(kNow);
        // 40 tools, checked below.
        createDatabase(40);
        createProgramObjects();
        // The reference state for every test that expects the database unchanged or restored.
        before = stateOf(db());
        ASSERT_EQ(before.integrity, QStringLiteral("ok"));
        ASSERT_EQ(before.tools, 40);
    }
    void TearDown() override
    {
        // Clears any fault hook so it cannot run in a later test.
        SetCompactionStepHook({});
        ProgramFolderTest::TearDown();
    }

    QString db() const { return path(QStringLiteral("kervala.mdb")); }
    QString marker() const { return path(kCompactionMarkerName); }
    QString backup() const { return path(kBackupName); }
    QString target() const { return path(kCompactTargetName); }
    bool compact() { return AutoCompactDatabase(db(), dm1->fdCon1); }
    // The backup is created only by a compaction that ran, so its presence shows that compaction
    // happened.
    bool compacted() const { return QFileInfo::exists(backup()); }
    // A non-empty folder where a file is expected, so that name cannot be opened, written or
    // removed as a file.
    void makeFolder(const QString& name) const
    {
        QDir(folder.path()).mkpath(name + QStringLiteral("/inside"));
    }
    void remove(const QString& file) const { QFile::remove(file); }
    // Another process holding the companion lock, running then the given Python lines.
    void startLockHolder(QProcess& holder, const QString& mode, const QString& then)
    {
        // The script opens the database name plus .lock, takes flock in the given mode, and prints
        // "locked" once the lock is held; then it runs the extra lines. Waiting for that output
        // makes sure the lock is held before the test goes on.
        holder.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                                 QStringLiteral("import fcntl, sys, time\n"
                                                                "f = open(sys.argv[1] + '.lock', 'a')\n"
                                                                "fcntl.flock(f, fcntl.%1)\n"
                                                                "print('locked', flush=True)\n%2\n")
                                                     .arg(mode, then),
                                                 db()});
        ASSERT_TRUE(holder.waitForReadyRead(10000)) << "python3 is needed";
    }
    // The identifier is the first CRLF-separated line of each box text.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const QString& text : dialogs.texts())
            ids << text.section(QStringLiteral("\r\n"), 0, 0);
        return ids;
    }

    DbState before;
};

// The marker holds the day number followed by CRLF.
TEST(CompactionMarkerTest, DayNumbersCountFromTheOleEpoch)
{
    EXPECT_EQ(OleDayNumber(QDate(1899, 12, 31)), 1);
    EXPECT_EQ(OleDayNumber(QDate(2000, 1, 1)), 36526);
    EXPECT_EQ(CompactionMarkerText(QDate(2000, 1, 1)), QByteArray("36526\r\n"));
}

struct MarkerCase {
    const char* name;
    // The lambda builds the marker contents and is called only after SetUp has fixed the clock.
    std::function<QByteArray()> text; // null: no marker file
    bool compacts;
};

QByteArray daysBack(int days)
{
    return CompactionMarkerText(kNow.date().addDays(-days));
}

// Nine days back skips and ten compacts. Blanks and blank lines around the number are ignored.
// Text that is not a number, zero, an empty or missing file, and a day far in the future all
// compact.
const MarkerCase kMarkerCases[] = {
    {"NineDaysBackSkips", [] { return daysBack(9); }, false},
    {"TenDaysBackCompacts", [] { return daysBack(10); }, true},
    {"BlanksAroundTheNumberCount", [] { return " " + daysBack(9).trimmed() + " \r\n\r\n"; }, false},
    {"TextThatIsNoNumberCompacts", [] { return QByteArray("last week\r\n"); }, true},
    {"ZeroCompacts", [] { return QByteArray("0\r\n"); }, true},
    {"EmptyFileCompacts", [] { return QByteArray(); }, true},
    {"MissingFileCompacts", nullptr, true},
    {"MarkerFarInTheFutureCompacts", [] { return daysBack(-4000); }, true},
};

class MarkerCases : public CompactionTest, public ::testing::WithParamInterface<MarkerCase>
{
};

TEST_P(MarkerCases, DecidesWhetherToCompact)
{
    // With a null text no marker is written, so the missing-file case is tested.
    if (GetParam().text)
        writeFile(kCompactionMarkerName, GetParam().text());
    // True both when compaction is skipped and when it runs.
    EXPECT_TRUE(compact());
    EXPECT_EQ(compacted(), GetParam().compacts);
    if (GetParam().compacts) {
        // A successful compaction rewrites the marker with today's day number.
        EXPECT_EQ(readFile(kCompactionMarkerName), QString::fromLatin1(CompactionMarkerText(kNow.date())));
    }
    EXPECT_TRUE(dialogs.boxes.empty());
    // The data must be the same whether or not the file was compacted.
    EXPECT_EQ(stateOf(db()), before);
}

INSTANTIATE_TEST_SUITE_P(Table, MarkerCases, ::testing::ValuesIn(kMarkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompactionTest, CompactsInPlaceKeepingEveryRowAndTheProgramsTextOrder)
{
    // Mixed-case Cyrillic articles: indexes rebuilt without the program's
    // collation would be out of order for the program's integrity check.
    {
        TDbConnection c;
        c.open(db(), QString(), false);
        c.execDirect(
            QStringLiteral("INSERT INTO tools_sklad (Article, TipId) VALUES ('фРЕЗА', 1), ('Фреза', 1), "
                           "('ЯБЛОКО', 1), ('абв', 1), ('Zeta', 1), ('alpha', 1)"));
        // Deleting 20 of the 46 rows leaves free pages, so the compacted file can shrink.
        c.execDirect(QStringLiteral("DELETE FROM tools_sklad WHERE ToolId <= 20"));
    }
    // The bytes before compaction, which the backup must match exactly.
    const QByteArray original = [&] {
        QFile f(db());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const DbState expected = stateOf(db());
    ASSERT_EQ(expected.tools, 26);

    EXPECT_TRUE(compact());
    EXPECT_EQ(stateOf(db()), expected);
    QFile copy(backup());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original);
    // LE and not LT, since the size cannot be promised to drop.
    EXPECT_LE(QFileInfo(db()).size(), original.size());
    // The engine's target file must not be left behind after a successful replace.
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CompactionTest, StartCompactsButALoginWhileConnectedDoesNot)
{
    // The first connect of a start compacts.
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_TRUE(compacted());
    EXPECT_TRUE(dm1->fdCon1.connected());
    // Both are removed because the marker alone would suppress compaction for ten days.
    remove(backup());
    remove(marker());
    // A connect while dm1 is already connected must not compact, even with the marker gone.
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_FALSE(compacted());
    EXPECT_TRUE(ConnectDatabase(*dm1, *Config, true)); // the script command's exclusive connect
    EXPECT_FALSE(compacted());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CompactionTest, SkippedWhileAnotherConnectionHasTheFileOpen)
{
    // A second open connection in this process is enough to skip compaction.
    TDbConnection otherCopy;
    otherCopy.open(db(), QString(), false);
    EXPECT_TRUE(compact());
    EXPECT_FALSE(compacted());
    otherCopy.close();
    EXPECT_TRUE(compact());
    EXPECT_TRUE(compacted());
}

TEST_F(CompactionTest, SkippedWhileAnotherProcessHoldsTheCompanionLockAndNotAfterItDied)
{
    QProcess holder;
    startLockHolder(holder, QStringLiteral("LOCK_SH"), QStringLiteral("time.sleep(60)"));
    EXPECT_TRUE(compact());
    EXPECT_FALSE(compacted());

    // flock is released when the process dies, so only the lock file stays. The next attempt must
    // not treat that file alone as a holder.
    holder.kill(); // a crashed program: its lock file stays behind
    holder.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(TCompanionLock::LockFileName(db())));
    EXPECT_TRUE(compact());
    EXPECT_TRUE(compacted());
    EXPECT_EQ(stateOf(db()), before);
}

TEST_F(CompactionTest, SkippedWhileAForeignProcessHoldsATransaction)
{
    QProcess holder;
    // BEGIN IMMEDIATE holds the database write lock until the process is killed.
    holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys, time\n"
                                 "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                 "c.execute('BEGIN IMMEDIATE')\n"
                                 "print('locked', flush=True)\n"
                                 "time.sleep(60)\n"),
                  db()});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << "python3 is needed";
    EXPECT_TRUE(compact());
    // Skipped before the engine writes its target.
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_FALSE(compacted());
    holder.kill();
    holder.waitForFinished();
}

TEST_F(CompactionTest, AConnectWaitsForAnotherCopysCompactionToEnd)
{
    QProcess compacting;
    // Holds the lock exclusively for 0.3 s, writes the .done file, then exits and releases the
    // lock.
    startLockHolder(compacting, QStringLiteral("LOCK_EX"),
                    QStringLiteral("time.sleep(0.3); open(sys.argv[1] + '.done', 'w').close()"));
    TDbConnection connection;
    EXPECT_NO_THROW(connection.open(db(), QString(), false));
    // The .done file exists only if open blocked until the holder finished.
    EXPECT_TRUE(QFileInfo::exists(db() + QStringLiteral(".done"))); // opened only after the lock was gone
    compacting.waitForFinished();
}

// Each step of the compaction made to fail in turn.
struct FaultCase {
    const char* name;
    // Runs on the fixture before compact, to plant a blocking folder or a Replace hook.
    std::function<void(CompactionTest&)> arrange;
    QStringList shown; // identifiers of the boxes, in order
    QString logged;    // an identifier reported without a box
    // Untouched and Restored both expect the state from SetUp; Lost expects no database file and a
    // failing connect.
    enum Outcome { Untouched, Restored, Lost } outcome;
};

// Folders at the marker, backup or target name block reading, copying or the engine. At Replace,
// removing the target makes the rename fail, which is only logged. Also removing the database
// forces a restore from the backup. Removing the backup too, or putting a folder in its place,
// loses the database with its own box.
const FaultCase kFaultCases[] = {
    {"MarkerCannotBeRead",
     [](CompactionTest& t) { t.makeFolder(kCompactionMarkerName); },
     {QStringLiteral("{E58DA3DC-DC6D-49C6-B47B-090DD591D409}")},
     QString(),
     FaultCase::Untouched},
    {"BackupCannotBeWritten",
     [](CompactionTest& t) { t.makeFolder(kBackupName); },
     {QStringLiteral("{3D625B67-8BCE-4549-AD85-FB1572F72FFE}")},
     QString(),
     FaultCase::Untouched},
    {"EngineFailsOnATargetItCannotClear",
     [](CompactionTest& t) { t.makeFolder(kCompactTargetName); },
     {QStringLiteral("{CCCEFBFF-85E2-45E3-9534-47EBFE85F08A}")},
     QString(),
     FaultCase::Untouched},
    {"CompactedFileCannotBeRenamed",
     [](CompactionTest& t) {
         // t is captured by reference; TearDown clears the hook before the fixture goes away.
         SetCompactionStepHook([&t](CompactionStep step) {
             if (step == CompactionStep::Replace)
                 t.remove(t.target());
         });
     },
     {},
     QStringLiteral("{BBA94578-F3F9-4C12-92D9-853C84FF982B}"),
     FaultCase::Untouched},
    {"FileVanishesAndIsRestoredFromTheBackup",
     [](CompactionTest& t) {
         SetCompactionStepHook([&t](CompactionStep step) {
             if (step == CompactionStep::Replace) {
                 t.remove(t.target());
                 t.remove(t.db());
             }
         });
     },
     {QStringLiteral("{640F803D-C631-457C-A0E1-DE2AA356AEE2}")},
     QStringLiteral("{BBA94578-F3F9-4C12-92D9-853C84FF982B}"),
     FaultCase::Restored},
    {"FileAndBackupVanish",
     [](CompactionTest& t) {
         SetCompactionStepHook([&t](CompactionStep step) {
             if (step == CompactionStep::Replace) {
                 t.remove(t.target());
                 t.remove(t.db());
                 t.remove(t.backup());
             }
         });
     },
     {QStringLiteral("{8F4D5A78-B85E-4B47-B613-C16F5F4F0A1F}")},
     QString(),
     FaultCase::Lost},
    {"FileVanishesAndTheBackupCannotBeCopiedBack",
     [](CompactionTest& t) {
         SetCompactionStepHook([&t](CompactionStep step) {
             if (step == CompactionStep::Replace) {
                 t.remove(t.target());
                 t.remove(t.db());
                 t.remove(t.backup());
                 t.makeFolder(kBackupName);
             }
         });
     },
     {QStringLiteral("{7AEB412A-21BF-45DC-BABA-EFD2607317A3}")},
     QString(),
     FaultCase::Lost},
};

class FaultCases : public CompactionTest, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(FaultCases, ReportsAndLeavesAWholeDatabaseOrRestoresIt)
{
    const FaultCase& c = GetParam();
    c.arrange(*this);
    // Every fault makes compact return false.
    EXPECT_FALSE(compact());
    EXPECT_EQ(shownIds(), c.shown);
    if (!c.logged.isEmpty()) {
        EXPECT_TRUE(readFile(QStringLiteral("Err.log")).contains(c.logged));
    }
    // isFile rather than exists, since one case puts a folder at the marker name. No marker file
    // may be written after a fault.
    EXPECT_FALSE(QFileInfo(marker()).isFile());
    if (c.outcome == FaultCase::Lost) {
        EXPECT_FALSE(QFileInfo::exists(db()));
        // With the file gone, connecting must fail instead of creating an empty database.
        EXPECT_FALSE(ConnectDatabase(*dm1, *Config, false));
        return;
    }
    EXPECT_EQ(stateOf(db()), before);
}

INSTANTIATE_TEST_SUITE_P(Table, FaultCases, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The manual-copy instruction in the box must give the backup path and the real database path.
TEST_F(CompactionTest, RestoreFailureNamesTheRealDatabaseFile)
{
    SetCompactionStepHook([this](CompactionStep step) {
        if (step == CompactionStep::Replace) {
            remove(target());
            remove(db());
            remove(backup());
            makeFolder(kBackupName);
        }
    });
    EXPECT_FALSE(compact());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    const QString text = dialogs.boxes[0].text;
    EXPECT_TRUE(
        text.contains(QStringLiteral("Вручную скопируйте файл ") + backup() + QStringLiteral(" в ") + db()))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("accdb")));
}

TEST_F(CompactionTest, UnwritableFolderFailsAtTheBackupAndLeavesTheFileAlone)
{
    // Opening once leaves the companion lock file as every start does. The read-only folder then
    // makes the backup the first step to fail.
    TDbConnection().open(db(), QString(), false); // leaves its lock file, as every start does
    const ReadOnly guard(folder.path());
    // ReadOnly could not apply, for instance where chattr is not supported.
    if (!guard.ok())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_FALSE(compact());
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("{3D625B67-8BCE-4549-AD85-FB1572F72FFE}")});
    EXPECT_EQ(stateOf(db()), before);
}

TEST_F(CompactionTest, WriteProtectedFileIsNotReplaced)
{
    // The backup and the target can still be written; only replacing the protected file fails.
    const ReadOnly guard(db());
    if (!guard.ok())
        GTEST_SKIP() << "the file cannot be made read-only here";
    EXPECT_FALSE(compact());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(readFile(QStringLiteral("Err.log"))
                    .contains(QStringLiteral("{704E3D2A-8D08-4DA7-898A-A2214C7B3941}")));
    EXPECT_TRUE(QFileInfo::exists(target())); // left behind, cleared by the next attempt
    EXPECT_EQ(stateOf(db()), before);
}

TEST_F(CompactionTest, ForeignFileFailsInTheEngineAndStaysAsItWas)
{
    // The length is given explicitly so the embedded NUL bytes stay in the array.
    const QByteArray garbage("Standard Jet DB\0\0\0 not an SQLite file at all", 45);
    writeFile(QStringLiteral("kervala.mdb"), garbage);
    EXPECT_FALSE(compact());
    ASSERT_EQ(shownIds(), QStringList{QStringLiteral("{CCCEFBFF-85E2-45E3-9534-47EBFE85F08A}")});
    // The box text names the engine failure after its identifier line.
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("Ошибка при сжатии базы данных (JRO):\r\n")));
    QFile file(db());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The foreign file must be left byte for byte as it was.
    EXPECT_EQ(file.readAll(), garbage);
}

} // namespace
