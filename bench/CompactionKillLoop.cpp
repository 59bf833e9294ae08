// Crash test of the compaction: a child process compacts the database in a
// loop and is killed with SIGKILL at random moments; after each kill the
// next start must find a complete database (integrity check passes, every
// row there) and compact it again without trouble.
//
//   bench_compaction_kill [KILLS] [TOOLS]   (default 200 kills, 20000 tools)
#include "core/ProgramDir.h"
#include "data/Compaction.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

QString databaseIn(const QString& folder)
{
    return folder + QStringLiteral("/kervala.mdb");
}

// The child: compacts again and again, as if every start found it due.
[[noreturn]] void compactForever(const QString& folder)
{
    SetProgramDir(folder);
    TDbConnection closed;
    for (;;) {
        QFile::remove(folder + QLatin1Char('/') + kCompactionMarkerName);
        AutoCompactDatabase(databaseIn(folder), closed);
    }
}

// What the next start finds: "ok" and the row count, or the failure.
QString check(const QString& file, qint64 tools)
{
    try {
        TDbConnection connection;
        connection.open(file, QString(), false);
        TDbQuery q(&connection);
        q.setSql(QStringLiteral("PRAGMA integrity_check"));
        q.open();
        const QString integrity = q.valueAt(0, 0).toString();
        q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM tools_sklad"));
        q.open();
        if (integrity != QLatin1String("ok"))
            return integrity;
        if (q.asInteger(QStringLiteral("N")) != tools)
            return QStringLiteral("%1 tools instead of %2").arg(q.asInteger(QStringLiteral("N"))).arg(tools);
        return QStringLiteral("ok");
    } catch (const DbError& e) {
        return e.message();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int kills = app.arguments().value(1, QStringLiteral("200")).toInt();
    const int tools = app.arguments().value(2, QStringLiteral("20000")).toInt();
    QTemporaryDir folder;
    SetProgramDir(folder.path());
    const QString file = databaseIn(folder.path());
    const QString error = CreateDatabaseFile(file, tools);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));

    // One compaction's length sets the range of the random kill moments.
    QElapsedTimer timer;
    timer.start();
    TDbConnection closed;
    AutoCompactDatabase(file, closed);
    const qint64 compactionMs = std::max<qint64>(timer.elapsed(), 1);
    out << tools << " tools, " << QFile(file).size() / 1024 << " KiB, one compaction " << compactionMs
        << " ms" << Qt::endl;

    std::mt19937 random(20261212);
    std::uniform_int_distribution<qint64> moment(0, 3 * compactionMs * 1000);
    int losses = 0;
    int midCompaction = 0;
    for (int i = 0; i < kills; ++i) {
        const pid_t child = fork();
        if (child == 0)
            compactForever(folder.path());
        QThread::usleep(quint64(moment(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (QFile::exists(folder.filePath(kCompactTargetName)))
            ++midCompaction;
        const QString found = check(file, tools);
        // The next start compacts again: a stale lock or target must not stop it.
        QFile::remove(folder.filePath(kCompactionMarkerName));
        const bool compacted =
            AutoCompactDatabase(file, closed) && QFile::exists(folder.filePath(kCompactionMarkerName));
        if (found != QLatin1String("ok") || !compacted) {
            ++losses;
            out << "kill " << i + 1 << ": " << found << (compacted ? "" : ", next compaction failed")
                << Qt::endl;
        }
    }
    out << "kills: " << kills << ", during a compaction (target left behind): " << midCompaction
        << ", losses: " << losses << Qt::endl;
    return losses == 0 ? 0 : 1;
}
