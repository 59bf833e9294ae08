// Why the server engine talks to libpq itself rather than through Qt's QPSQL
// driver: the program's statements on a server store of 20,000 tools, run
// three ways in the same process on the same connection settings:
//   Layer  - TDbQuery on TDbConnection (libpq, values read by their type)
//   Qpsql  - QSqlQuery on Qt's QPSQL driver, prepared, every value read
//   Libpq  - bare PQexecParams, every value touched: the floor
// All three run the statement already translated to the server's dialect.
// Needs a server (run it inside pg_virtualenv) and the libqt6sql6-psql package.
#include "PgTestServer.h"

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"
#include "data/PgDialect.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace
{

// Number of tools created in the server store; key() cycles through 1..kTools.
const int kTools = 20000;

// One program statement written in the Access dialect. Layer hands it to TDbQuery as it stands,
// while Qpsql and Libpq translate it with TranslateAccessSqlToPg first.
struct Statement {
    const char* access;
    // When true, the runner binds a fresh key() value on each iteration.
    bool keyed; // takes :pToolId
};

// Not keyed, so every iteration reads the same page of at most 300 rows.
const Statement kPage{"SELECT TOP 300 T.*, tools_sklad.* FROM tools_sklad LEFT JOIN tools_tip AS T ON "
                      "tools_sklad.TipId = T.TipId WHERE tools_sklad.Article LIKE '%1%' AND "
                      "tools_sklad.Arhiv=False ORDER BY tools_sklad.D DESC, tools_sklad.Article",
                      false};
const Statement kByKey{"SELECT * FROM tools_sklad WHERE ToolId=:pToolId", true};
const Statement kAll{"SELECT * FROM tools_sklad", false};
// Kolvo+0 leaves every value as it was, so repeated runs keep the store unchanged while still
// paying for a real write. Layer recognises it by its leading UPDATE.
const Statement kUpdate{"UPDATE tools_sklad SET Kolvo=Kolvo+0 WHERE ToolId=:pToolId", true};

// One server store and three connections to it. It is built once in main before any benchmark is
// registered, and all runners reach it through the global pointer.
struct Server {
    Server()
    {
        const QString error = CreateServerDatabase(database.connectionString(), kTools);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        // The program's own engine, on the same connection string as the bare libpq connection
        // below.
        layer.openServer(database.connectionString(), false);
        bare = PQconnectdb(database.connectionString().toUtf8().constData());
        if (PQstatus(bare) != CONNECTION_OK)
            qFatal("%s", PQerrorMessage(bare));
        // A named connection, so the default Qt connection is left alone. QPSQL takes separate
        // fields rather than a connection string, so they come from the PG environment variables,
        // which must be set.
        qt = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
        qt.setDatabaseName(database.name());
        qt.setHostName(qEnvironmentVariable("PGHOST"));
        qt.setPort(qEnvironmentVariable("PGPORT").toInt());
        qt.setUserName(qEnvironmentVariable("PGUSER"));
        qt.setPassword(qEnvironmentVariable("PGPASSWORD"));
        if (!qt.open())
            qFatal("QPSQL: %s", qPrintable(qt.lastError().text()));
    }
    ~Server()
    {
        qt.close();
        PQfinish(bare);
        layer.close();
    }
    TPgTestDatabase database;
    TDbConnection layer;
    PGconn* bare = nullptr;
    QSqlDatabase qt;
};

Server* server = nullptr;
qint64 nextKey = 0;

// Shared by every benchmark and advanced on each call: 0 becomes 1, and 20000 becomes 20000 %
// 20000 + 1 = 1.
qint64 key()
{
    nextKey = nextKey % kTools + 1;
    return nextKey;
}

// The SQL is set once, outside the timed loop. Each iteration runs the statement and reads every
// field of every row through valueAt, so the layer's typed reads are included in the time.
void Layer(benchmark::State& state, Statement statement)
{
    TDbQuery q(&server->layer);
    q.setSql(QString::fromUtf8(statement.access));
    qint64 rows = 0;
    for (auto _ : state) {
        if (statement.keyed)
            q.setInteger(QStringLiteral("pToolId"), key());
        // An UPDATE returns no rows, so it is executed with execSql and the reading is skipped.
        if (QString::fromUtf8(statement.access).startsWith(QLatin1String("UPDATE"))) {
            q.execSql();
            continue;
        }
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            for (int c = 0; c < q.fieldNames().size(); ++c)
                benchmark::DoNotOptimize(q.valueAt(q.recNo(), c));
            ++rows;
        }
    }
    // kIsRate makes the library divide the total by elapsed time, giving rows per second.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// Prepared once, then executed and read in full on each iteration.
void Qpsql(benchmark::State& state, Statement statement)
{
    QString sql = TranslateAccessSqlToPg(QString::fromUtf8(statement.access)).sql;
    // The translated text uses $1 placeholders, which are swapped for ? for Qt's positional
    // binding. Only one parameter is ever needed.
    sql.replace(QStringLiteral("$1"), QStringLiteral("?"));
    QSqlQuery q(server->qt);
    // Forward-only, so Qt need not keep earlier rows for moving backwards.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("QPSQL prepare: %s", qPrintable(q.lastError().text()));
    qint64 rows = 0;
    for (auto _ : state) {
        if (statement.keyed)
            q.bindValue(0, key());
        if (!q.exec())
            qFatal("QPSQL: %s", qPrintable(q.lastError().text()));
        // Zero columns for the UPDATE, whose next() then returns false at once.
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

void Libpq(benchmark::State& state, Statement statement)
{
    const QByteArray sql = TranslateAccessSqlToPg(QString::fromUtf8(statement.access)).sql.toUtf8();
    qint64 rows = 0;
    for (auto _ : state) {
        // key() is called even for statements that are not keyed, but nParams is 0 there, so the
        // value is ignored.
        QByteArray value = QByteArray::number(key());
        const char* values[] = {value.constData()};
        // No parameter types (the server infers them), text parameters and text results.
        PGresult* result = PQexecParams(server->bare, sql.constData(), statement.keyed ? 1 : 0, nullptr,
                                        values, nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        // SELECT yields PGRES_TUPLES_OK and UPDATE yields PGRES_COMMAND_OK. Anything else aborts
        // the run.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            qFatal("libpq: %s", PQresultErrorMessage(result));
        const int count = PQntuples(result);
        const int columns = PQnfields(result);
        for (int r = 0; r < count; ++r, ++rows)
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
        PQclear(result);
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// Registers four statements times three runners as "Statement/Runner", so a benchmark filter can
// pick out one statement or one runner.
void RegisterAll()
{
    const std::pair<const char*, Statement> statements[] = {
        {"CataloguePage", kPage}, {"ByKey", kByKey}, {"AllTools", kAll}, {"UpdateByKey", kUpdate}};
    for (const auto& [name, statement] : statements) {
        benchmark::RegisterBenchmark((std::string(name) + "/Layer").c_str(), Layer, statement);
        benchmark::RegisterBenchmark((std::string(name) + "/Qpsql").c_str(), Qpsql, statement);
        benchmark::RegisterBenchmark((std::string(name) + "/Libpq").c_str(), Libpq, statement);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!PgTestServerAvailable()) {
        fprintf(stderr, "No server: run inside pg_virtualenv -t\n");
        return 1;
    }
    // The store outlives every benchmark and is destroyed when main returns.
    auto store = std::make_unique<Server>();
    server = store.get();
    RegisterAll();
    // Takes the library's own flags, such as filters and repetitions, from the command line.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
