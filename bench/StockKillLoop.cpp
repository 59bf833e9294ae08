// Crash test of the stock movements: a child process runs random movements
// on a real database file in a loop and is killed with SIGKILL at random
// moments; after every kill the file must pass the engine's integrity check
// and every tool must still agree with its movement rows.
//
//   bench_stock_kill_loop [kills=300] [folder]

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"
#include "stock/StockActivity.h"
#include "stock/StockInvariants.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <random>

namespace
{

// Every employee id in sotrudniki, for the random movement generator.
std::vector<int> employeeIds(TDbConnection& con)
{
    std::vector<int> ids;
    TDbQuery query(&con);
    query.setSql(QStringLiteral("SELECT UserId FROM sotrudniki"));
    query.open();
    for (; !query.eof(); query.next())
        ids.push_back(int(query.asInteger(QStringLiteral("UserId"))));
    return ids;
}

// The child: movements until it is killed.
int runMovements(const QString& file, unsigned seed)
{
    TDbConnection con;
    con.open(file, QString(), false);
    const std::vector<int> employees = employeeIds(con);
    std::mt19937 random(seed);
    for (;;) {
        const ActivityStep step = RunRandomMovement(con, random, employees, 1);
        if (!step.result.ok) {
            QTextStream(stderr) << "movement failed: " << step.result.error << Qt::endl;
            return 1;
        }
        // A kill between the commit and this write can leave a committed movement uncounted.
        if (step.written) { // one byte per committed movement, counted by the parent
            std::fputc('.', stdout);
            std::fflush(stdout);
        }
    }
}

// The outcome of checking the file after one kill. The row counts are only reported.
struct Check {
    bool intact = false;
    QStringList violations;
    int issueRows = 0;
    int scrapRows = 0;
};

Check checkFile(const QString& file)
{
    Check check;
    TDbConnection con;
    con.open(file, QString(), false); // a hot journal left by the kill is rolled back here
    TDbQuery query(&con);
    query.setSql(QStringLiteral("PRAGMA integrity_check"));
    query.open();
    // The integrity check reports a single row reading "ok" when the file is sound, and one row
    // per problem otherwise.
    check.intact = query.recordCount() == 1 && query.valueAt(0, 0).toString() == QLatin1String("ok");
    // One text per disagreement between a tool and its movement rows. An empty list means they all
    // agree.
    check.violations = CheckStockInvariants(con);
    query.setSql(QStringLiteral("SELECT COUNT(*) AS Cnt FROM tools_vidano"));
    query.open();
    check.issueRows = int(query.asInteger(QStringLiteral("Cnt")));
    query.setSql(QStringLiteral("SELECT COUNT(*) AS Cnt FROM tools_spisano"));
    query.open();
    check.scrapRows = int(query.asInteger(QStringLiteral("Cnt")));
    return check;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The same executable is started again with --child to play the child.
    if (args.size() >= 4 && args[1] == QLatin1String("--child"))
        return runMovements(args[2], args[3].toUInt());

    const int kills = args.size() > 1 ? args[1].toInt() : 300;
    QTemporaryDir temporary;
    const QString folder = args.size() > 2 ? args[2] : temporary.path();
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("kervala.mdb"));
    // Each run starts from a fresh 40-tool store.
    QFile::remove(file);
    const QString error = CreateDatabaseFile(file, 40);
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
    }

    // A fixed seed, so the child seeds and sleep times repeat from run to run.
    std::mt19937 random(4242);
    QTextStream out(stdout);
    int violations = 0;
    int damaged = 0;
    int childFailures = 0;
    qint64 movements = 0;
    QElapsedTimer clock;
    clock.start();
    Check last;
    for (int kill = 1; kill <= kills; ++kill) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), file, QString::number(random())});
        if (!child.waitForStarted()) {
            out << "could not start the child" << Qt::endl;
            return 2;
        }
        // Lets the child work for 20 to 250 ms before it is killed.
        QThread::msleep(std::uniform_int_distribution<int>(20, 250)(random));
        // A child can only end by itself when runMovements returns after a failed movement.
        if (child.state() != QProcess::Running)
            ++childFailures; // it ended by itself: a movement failed
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        // One byte per committed movement, as the child writes them.
        movements += child.readAllStandardOutput().size();
        // Checked after every kill. The next child goes on working on the same file.
        last = checkFile(file);
        if (!last.intact)
            ++damaged;
        violations += int(last.violations.size());
        for (const QString& violation : last.violations)
            out << "kill " << kill << ": " << violation << Qt::endl;
    }
    out << "kills: " << kills << ", integrity check failures: " << damaged
        << ", invariant violations: " << violations << ", movements committed: " << movements
        << ", children that stopped by themselves: " << childFailures
        << ", issue rows at the end: " << last.issueRows << ", scrap rows at the end: " << last.scrapRows
        << ", seconds: " << clock.elapsed() / 1000.0 << Qt::endl;
    // Exits with 0 only when there was no damage, no violation and no child that stopped by
    // itself.
    return damaged + violations + childFailures == 0 ? 0 : 1;
}
