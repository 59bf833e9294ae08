// The program's backup and compaction of a store of 100,000 tools against
// the stock sqlite3 tool's "VACUUM INTO" plus a plain copy of the file (the
// same work: a backup and a compacted copy), in the same run.
//
//   bench_compaction [DATABASE]   (default: a new --demo 100000 database)
#include "core/ProgramDir.h"
#include "data/Compaction.h"
#include "data/DbConnection.h"
#include "data/FirstInstall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace
{

// An odd number of rounds lets median take the exact middle value; with 9 samples it picks index 4
// after sorting.
constexpr int kRounds = 9;

// Takes the vector by value, so sorting leaves the caller's samples in round order. For an even
// count it would return the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Waits up to 600000 ms, which is ten minutes. A timeout or a nonzero exit code prints the tool's
// stderr and returns false, and main then exits with 1.
bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        QTextStream(stderr) << program << " failed: " << process.readAllStandardError() << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    // The compaction marker, the compaction target and Err.log are looked for in this folder, so
    // the program directory must point here.
    SetProgramDir(folder.path());
    QTextStream out(stdout);

    QString source = app.arguments().value(1);
    if (source.isEmpty()) {
        source = folder.filePath(QStringLiteral("demo.mdb"));
        out << "creating a store of 100000 tools..." << Qt::endl;
        const QString error = CreateDatabaseFile(source, 100000);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
    }
    const QString file = folder.filePath(QStringLiteral("kervala.mdb"));
    const QString copy = folder.filePath(QStringLiteral("copy"));
    const QString plainCopy = folder.filePath(QStringLiteral("copy.plain"));
    out << "database: " << QFile(source).size() / 1024 << " KiB" << Qt::endl;

    // program and tool hold each round's total in ms and ratios holds program/tool per round. The
    // other four vectors hold the program's stages.
    std::vector<double> program, tool, ratios;
    std::vector<double> lockAndCheck, backup, engine, swap;
    QElapsedTimer stage;
    qint64 stageStart = 0;
    std::vector<double>* current = nullptr;
    // Each step report closes the stage in progress by pushing its elapsed ms into current, then
    // opens the next one: Backup goes to backup, Engine to engine and any other step to swap.
    // Before the first report, current points at lockAndCheck, so that stage covers the time from
    // the start to the first report.
    SetCompactionStepHook([&](CompactionStep step) {
        const qint64 now = stage.nsecsElapsed();
        if (current)
            current->push_back((now - stageStart) / 1e6);
        current = step == CompactionStep::Backup ? &backup : step == CompactionStep::Engine ? &engine : &swap;
        stageStart = now;
    });
    // This connection is never opened; it is passed as is to every compaction.
    TDbConnection closed;
    for (int round = 0; round < kRounds; ++round) {
        // Each round starts from the uncompacted source and removes the marker, so the compaction
        // is due again.
        QFile::remove(file);
        QFile::copy(source, file);
        QFile::remove(folder.filePath(kCompactionMarkerName));
        QElapsedTimer timer;
        timer.start();
        stage.start();
        current = &lockAndCheck;
        stageStart = 0;
        // A leftover compaction target counts as a failure even when the call returns true.
        if (!AutoCompactDatabase(file, closed) || QFile::exists(folder.filePath(kCompactTargetName)))
            qFatal("the program's compaction failed; see %s",
                   qPrintable(folder.filePath(QStringLiteral("Err.log"))));
        program.push_back(timer.nsecsElapsed() / 1e6);
        // The stage still open after the last report is the swap, so it is closed here by hand.
        // current is then cleared so that a report outside a round records nothing.
        swap.push_back((stage.nsecsElapsed() - stageStart) / 1e6);
        current = nullptr;

        QFile::remove(file);
        QFile::copy(source, file);
        QFile::remove(copy);
        QFile::remove(plainCopy);
        // The tool side works on a fresh copy of the same source, so both sides start from
        // identical files.
        timer.restart();
        // VACUUM INTO needs no collation of the program: the stock tool rebuilds
        // the indexes with its own NOCASE.
        if (!runTool(QStringLiteral("sqlite3"), {file, QStringLiteral("VACUUM INTO '%1'").arg(copy)}) ||
            !runTool(QStringLiteral("cp"), {file, plainCopy}))
            return 1;
        tool.push_back(timer.nsecsElapsed() / 1e6);
        // A per-round ratio, for example 1200 ms against 1000 ms, gives 1.2. The median of these
        // can differ from the ratio of the two medians printed below.
        ratios.push_back(program.back() / tool.back());
        out << "round " << round + 1 << ": program " << program.back() << " ms, sqlite3 + cp " << tool.back()
            << " ms" << Qt::endl;
    }
    const double p = median(program);
    const double t = median(tool);
    out << "median: program (backup + VACUUM INTO + flush + rename) " << p << " ms; sqlite3 VACUUM INTO + cp "
        << t << " ms; ratio of medians " << p / t << ", median of the rounds' ratios " << median(ratios)
        << " (goal <= 1.2)" << Qt::endl;
    out << "program's steps (median ms): lock and check " << median(lockAndCheck) << ", backup copy "
        << median(backup) << ", VACUUM INTO and flush " << median(engine) << ", swap and marker "
        << median(swap) << Qt::endl;
    return 0;
}
