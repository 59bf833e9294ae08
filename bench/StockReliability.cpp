// Reliability of the movements with several workstations on one store:
// worker threads, each on a connection of its own, issue and return the
// same few tools for some seconds. A movement that finds fewer tools than
// it takes (another worker moved them since it read them) must be refused
// as a whole. Afterwards every invariant of the movements must hold, no
// quantity may be negative, and the tools counted over all places must be
// the tools at the start plus the receipts written: nothing lost or doubled.
//
//   bench_stock_reliability [seconds=5] [workers=4] [server|sqlite] [connection string]
//
// On the server without a connection string, a throwaway database is made
// on the server the PG* variables name (as pg_virtualenv sets them) and
// dropped at the end.

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"
#include "stock/StockActivity.h"
#include "stock/StockInvariants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <libpq-fe.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace
{

const int kTools = 4;

// A database made on the server for this run, dropped when done.
class ThrowawayServerDatabase
{
public:
    ThrowawayServerDatabase()
    {
        m_name = QStringLiteral("kervala_reliability_%1").arg(QCoreApplication::applicationPid());
        m_ok = run(QStringLiteral("CREATE DATABASE %1").arg(m_name));
    }
    ~ThrowawayServerDatabase()
    {
        if (m_ok)
            run(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_name));
    }
    bool ok() const { return m_ok; }
    QString connectionString() const { return QStringLiteral("dbname=") + m_name; }

private:
    static bool run(const QString& sql)
    {
        PGconn* con = PQconnectdb("dbname=postgres");
        bool ok = PQstatus(con) == CONNECTION_OK;
        if (ok) {
            PGresult* result = PQexec(con, sql.toUtf8().constData());
            ok = PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
        if (!ok)
            QTextStream(stderr) << sql << ": " << PQerrorMessage(con) << Qt::endl;
        PQfinish(con);
        return ok;
    }
    QString m_name;
    bool m_ok = false;
};

struct Counts {
    qint64 written = 0;
    qint64 refused = 0; // the store no longer held the quantity
    qint64 failed = 0;  // any other failure
    qint64 received = 0;
};

qint64 scalar(TDbConnection& con, const QString& sql)
{
    TDbQuery query(&con);
    query.setSql(sql);
    query.open();
    return query.asInteger(QStringLiteral("N"));
}

// Every tool wherever it is: store, workshop, regrinding, written off.
qint64 toolsEverywhere(TDbConnection& con)
{
    return scalar(con,
                  QStringLiteral("SELECT SUM(Kolvo + KolvoVCehu + KolvoVPeretochke + KolvoVSpisano) AS N "
                                 "FROM tools_sklad"));
}

void addTools(TDbConnection& con)
{
    TDbQuery insert(&con);
    for (int i = 0; i < kTools; ++i) {
        insert.setSql(QStringLiteral(
            "INSERT INTO tools_sklad (Article, TipId, Mesto1, Mesto2, Mesto3, Kolvo, KolvoNew, KolvoVCehu, "
            "KolvoVPeretochke, KolvoVSpisano, KolvoRed, KolvoYellow, KolvoGreen, DateLastUse, Arhiv) VALUES "
            "(:pArticle, 1, 'A', '1', '1', 6, 2, 0, 0, 0, 0, 0, 0, NOW(), FALSE)"));
        insert.setString(QStringLiteral("pArticle"), QStringLiteral("Фреза %1").arg(i + 1));
        insert.execSql();
    }
}

Counts work(const std::function<void(TDbConnection&)>& open, unsigned seed, int seconds, QString* error)
{
    Counts counts;
    TDbConnection con;
    try {
        open(con);
    } catch (const std::exception& e) {
        ++counts.failed;
        *error = QString::fromUtf8(e.what());
        return counts;
    }
    std::mt19937 random(seed);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        ActivityStep step;
        try {
            step = RunRandomMovement(con, random, {1}, 1);
        } catch (const std::exception& e) { // the read before the movement failed
            step.result = {false, QString::fromUtf8(e.what())};
        }
        if (step.written) {
            ++counts.written;
            counts.received += step.received;
        } else if (step.result.quantityMissing) {
            ++counts.refused;
        } else if (!step.result.ok) {
            ++counts.failed;
            if (error->isEmpty())
                *error = step.result.error;
        }
    }
    return counts;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seconds = args.size() > 1 ? args[1].toInt() : 5;
    const int workers = args.size() > 2 ? args[2].toInt() : 4;
    const bool server = args.size() <= 3 || args[3] != QLatin1String("sqlite");
    QTextStream out(stdout);

    std::unique_ptr<ThrowawayServerDatabase> throwaway;
    QTemporaryDir folder;
    std::function<void(TDbConnection&)> open;
    QString created;
    if (server) {
        QString target = args.size() > 4 ? args[4] : QString();
        if (target.isEmpty()) {
            throwaway = std::make_unique<ThrowawayServerDatabase>();
            if (!throwaway->ok())
                return 2;
            target = throwaway->connectionString();
        }
        created = CreateServerDatabase(target);
        open = [target](TDbConnection& con) { con.openServer(target, false); };
    } else {
        const QString file = folder.filePath(QStringLiteral("kervala.mdb"));
        created = CreateDatabaseFile(file);
        open = [file](TDbConnection& con) { con.open(file, QString(), false); };
    }
    if (!created.isEmpty()) {
        QTextStream(stderr) << created << Qt::endl;
        return 2;
    }

    TDbConnection check;
    open(check);
    addTools(check);
    const qint64 before = toolsEverywhere(check);

    std::vector<Counts> counts(static_cast<size_t>(workers));
    std::vector<QString> errors(static_cast<size_t>(workers));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back(
            [&, w] { counts[size_t(w)] = work(open, 1000u + unsigned(w), seconds, &errors[size_t(w)]); });
    for (std::thread& thread : threads)
        thread.join();

    Counts total;
    for (const Counts& c : counts) {
        total.written += c.written;
        total.refused += c.refused;
        total.failed += c.failed;
        total.received += c.received;
    }
    QStringList violations = CheckStockInvariants(check);
    const qint64 after = toolsEverywhere(check);
    if (after != before + total.received)
        violations << QStringLiteral("tools everywhere: %1 at the start + %2 received, %3 at the end")
                          .arg(before)
                          .arg(total.received)
                          .arg(after);
    const qint64 scrapped = scalar(check, QStringLiteral("SELECT SUM(KolvoVSpisano) AS N FROM tools_sklad"));
    const qint64 scrapRows =
        scalar(check, QStringLiteral("SELECT COALESCE(SUM(KolvoSpisano), 0) AS N FROM tools_spisano"));
    if (scrapped != scrapRows)
        violations
            << QStringLiteral("written off: %1 on the tools, %2 in the rows").arg(scrapped).arg(scrapRows);
    check.close();

    for (const QString& violation : violations)
        out << "violation: " << violation << Qt::endl;
    for (const QString& error : errors)
        if (!error.isEmpty())
            out << "first failure of a worker: " << error << Qt::endl;
    out << (server ? "server" : "sqlite") << ", " << workers << " workers, " << seconds << " s, " << kTools
        << " tools: movements written: " << total.written << ", conflicts refused: " << total.refused
        << ", other failures (reported, nothing written): " << total.failed
        << ", violations: " << violations.size() << Qt::endl;
    // A file allows one writer at a time: the others' movements fail (and
    // say so) while it writes. The server serialises them itself.
    return violations.isEmpty() && (!server || total.failed == 0) ? 0 : 1;
}
