// The catalogue query as the program runs it on every filter change (build
// the statement, prepare it, run it through the data layer, fetch the rows)
// against the bare engine answering the same question on a store of 100,000
// tools, on both engines. Each round runs both sides back to back, in
// alternating order, and prepares afresh as a changed filter does. Both sides
// must return the same rows.
//
// SQLite: the bare side reads every column by its type, as the layer does, on
// a connection opened as the program opens its own (no per-call locking), and
// gets the best plan SQLite has: for a substring filter the better of the
// plain statement and the statement narrowed through the trigram index (for
// one or two letters, through the index's trigrams that begin with them).
//
// Server: the store is copied from the file into a throwaway database on the
// server the PG* variables name (as pg_virtualenv sets them); without one the
// server cases are left out. The bare side is libpq running the same
// translated statement (PQexecParams, text results) and touching every value.
#include "catalogue/CatalogueQuery.h"
#include "catalogue/QueryBuilder.h"
#include "data/AccessDialect.h"
#include "data/CopyDatabase.h"
#include "data/DatabaseLocation.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"
#include "data/PgDialect.h"
#include "data/SearchIndex.h"
#include "data/SqliteFunctions.h"
#include "data/Tdm1.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <valgrind/callgrind.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{

const int kTools = 100000;

struct Store {
    Store()
    {
        // A store kept between runs (KERVALA_BENCH_STORE) spares making it
        // again, which under callgrind takes minutes.
        file = qEnvironmentVariable("KERVALA_BENCH_STORE", folder.filePath(QStringLiteral("kervala.mdb")));
        const bool made = !QFileInfo::exists(file);
        if (made) {
            const QString error = CreateDatabaseFile(file, kTools);
            if (!error.isEmpty())
                qFatal("%s", qPrintable(error));
        }
        dm.fdCon1.open(file, QString(), false);
        if (made)
            addMovements();
        sqlite3_open_v2(file.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        RegisterSqlFunctions(bare);
        sqlite3_exec(bare, "CREATE VIRTUAL TABLE temp.terms USING fts5vocab(main, tools_sklad_search, 'col')",
                     nullptr, nullptr, nullptr);
    }
    // A few thousand written-off tools and purchase-list rows.
    void addMovements()
    {
        dm.fdCon1.execDirect(QStringLiteral(
            "INSERT INTO tools_spisano (ToolId, OperatorId, KladovshikId, KolvoSpisano, DateOper) "
            "SELECT ToolId, 2 + ToolId % 8, 10, 1, datetime('now', '-' || (ToolId % 90) || ' days') "
            "FROM tools_sklad WHERE ToolId % 29 = 0"));
        dm.fdCon1.execDirect(QStringLiteral(
            "INSERT INTO tools_zakupka (ToolId, FlagRed, FlagYellow, KolvoKupit) "
            "SELECT ToolId, ToolId % 2, 1 - ToolId % 2, 5 FROM tools_sklad WHERE ToolId % 31 = 0"));
    }
    QTemporaryDir folder;
    QString file;
    Tdm1 dm;
    sqlite3* bare = nullptr;
};

Store& store()
{
    static Store instance;
    return instance;
}

// The same store on the server, in a database made for this run.
struct ServerStore {
    ServerStore()
    {
        name = QStringLiteral("kervala_bench_%1").arg(QCoreApplication::applicationPid());
        if (!maintenance(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE "
                                        "'C.UTF-8' LC_CTYPE 'C.UTF-8'")
                             .arg(name)))
            return;
        created = true;
        const QString connection = QStringLiteral("dbname=") + name;
        const QString error =
            CopyDatabase({DbEngine::Sqlite, store().file}, {DbEngine::PostgreSql, connection});
        if (!error.isEmpty())
            qFatal("copy to the server: %s", qPrintable(error));
        PGconn* analyze = PQconnectdb(connection.toUtf8().constData());
        PQclear(PQexec(analyze, "VACUUM ANALYZE"));
        PQfinish(analyze);
        dm.fdCon1.openServer(connection, false);
        bare = PQconnectdb(connection.toUtf8().constData());
        if (PQstatus(bare) != CONNECTION_OK)
            qFatal("bare: %s", PQerrorMessage(bare));
    }
    ~ServerStore()
    {
        if (!created)
            return;
        dm.fdCon1.close();
        PQfinish(bare);
        maintenance(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
    }
    static bool maintenance(const QString& sql)
    {
        PGconn* con = PQconnectdb("dbname=postgres");
        PGresult* result = PQexec(con, sql.toUtf8().constData());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!ok)
            qWarning("%s: %s", qPrintable(sql), PQerrorMessage(con));
        PQclear(result);
        PQfinish(con);
        return ok;
    }
    QString name;
    bool created = false;
    Tdm1 dm;
    PGconn* bare = nullptr;
};

// Only when a server is at hand (PGHOST or PGPORT set).
ServerStore* serverStore()
{
    static std::unique_ptr<ServerStore> instance = [] {
        if (!qEnvironmentVariableIsSet("PGHOST") && !qEnvironmentVariableIsSet("PGPORT"))
            return std::unique_ptr<ServerStore>();
        auto made = std::make_unique<ServerStore>();
        return made->created ? std::move(made) : std::unique_ptr<ServerStore>();
    }();
    return instance.get();
}

struct Case {
    const char* name;
    FilterState state;
    QString match; // SQL expression of the index query the bare side may use; empty when none helps
};

QString trigram(const QString& text)
{
    return u"'Article : \"%1\"'"_qs.arg(text);
}

// The index's Article trigrams that begin with a run of one or two letters.
QString beginning(const QString& run)
{
    return u"'Article : (' || (SELECT coalesce(group_concat('\"' || replace(term, '\"', '\"\"') || '\"', ' "
           u"OR '), "
           u"'\"' || char(31, 31, 31) || '\"') FROM temp.terms WHERE term >= '%1' AND term <= '%1' || "
           u"char(1114111) AND col = 'Article') || ')'"_qs.arg(run);
}

FilterState withArticle(const QString& article)
{
    FilterState s;
    s.article = article;
    return s;
}

std::vector<Case> cases()
{
    const QDate today = QDate::currentDate();
    std::vector<Case> all;
    all.push_back({"empty filter", FilterState(), {}});
    all.push_back({"article K", withArticle(QStringLiteral("K")), {}});
    all.push_back({"article KV-12", withArticle(QStringLiteral("KV-12")), trigram(QStringLiteral("KV-12"))});
    all.push_back(
        {"article kv-05-00", withArticle(QStringLiteral("kv-05-00")), trigram(QStringLiteral("kv-05-00"))});
    all.push_back({"article kv-05-000101", withArticle(QStringLiteral("kv-05-000101")),
                   trigram(QStringLiteral("kv-05-000101"))});
    all.push_back({"article ф", withArticle(QStringLiteral("ф")), beginning(QStringLiteral("ф"))});
    all.push_back({"article фр", withArticle(QStringLiteral("фр")), beginning(QStringLiteral("фр"))});
    all.push_back({"article фреза", withArticle(QStringLiteral("фреза")), trigram(QStringLiteral("фреза"))});
    all.push_back({"article matching nothing", withArticle(QStringLiteral("ZZ-404-1")),
                   trigram(QStringLiteral("ZZ-404-1"))});
    FilterState typeAndD;
    typeAndD.tipId = QStringLiteral("1");
    typeAndD.D = QStringLiteral("6-12");
    all.push_back({"type and D range", typeAndD, {}});
    FilterState comment;
    comment.comment = {QStringLiteral("Проверить"), QStringLiteral("Сандвик")};
    all.push_back({"comment lines", comment, {}});
    FilterState issued;
    issued.page = CatalogPage::Vidano;
    issued.operatorId = QStringLiteral("3");
    issued.dateOt = today.addDays(-30);
    issued.dateDo = today;
    all.push_back({"issued, operator, 30 days", issued, {}});
    FilterState written;
    written.page = CatalogPage::Spisano;
    all.push_back({"written-off page", written, {}});
    FilterState purchase;
    purchase.page = CatalogPage::Zakupka;
    all.push_back({"purchase page", purchase, {}});
    for (Case& c : all)
        c.state.today = today;
    return all;
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The first column of every row: enough to tell two results apart.
using Keys = std::vector<qint64>;

Keys runProgram(Tdm1& dm, const FilterState& s)
{
    TDbQuery& query = PageQuery(dm, s.page);
    query.releaseStatement(); // a changed filter prepares a new statement
    SelectToolsByFilter(dm, s);
    Keys keys;
    keys.reserve(size_t(query.recordCount()));
    for (int r = 0; r < query.recordCount(); ++r)
        keys.push_back(query.valueAt(r, 0).toLongLong());
    return keys;
}

Keys runBare(const QByteArray& sql)
{
    sqlite3* db = store().bare;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        qFatal("bare: %s", sqlite3_errmsg(db));
    Keys keys;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0, n = sqlite3_column_count(stmt); i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
                benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, i));
                break;
            default:
                break;
            }
        }
        keys.push_back(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return keys;
}

// libpq as a developer would call it: the statement with its parameters as
// text (the clock for NOW()), every value of every row touched.
struct BarePg {
    QByteArray sql;
    std::vector<QByteArray> values;
};

BarePg barePgStatement(const QString& accessSql)
{
    const PgStatement statement = TranslateAccessSqlToPg(accessSql);
    BarePg bare{statement.sql.toUtf8(), {}};
    for (const QString& name : statement.parameterNames) {
        if (!name.isEmpty())
            qFatal("the catalogue statement has a parameter %s", qPrintable(name));
        bare.values.push_back(
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8());
    }
    return bare;
}

Keys runBarePg(PGconn* con, const BarePg& statement)
{
    std::vector<const char*> values;
    for (const QByteArray& value : statement.values)
        values.push_back(value.constData());
    PGresult* result = PQexecParams(con, statement.sql.constData(), int(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        qFatal("bare libpq: %s", PQerrorMessage(con));
    Keys keys;
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    keys.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(PQgetisnull(result, r, c));
            benchmark::DoNotOptimize(PQgetvalue(result, r, c));
            benchmark::DoNotOptimize(PQgetlength(result, r, c));
        }
        keys.push_back(std::strtoll(PQgetvalue(result, r, 0), nullptr, 10));
    }
    PQclear(result);
    return keys;
}

// The statement narrowed through the trigram index by hand, as a developer
// writing bare SQL would.
QByteArray narrowedSql(const QString& plain, const QString& match)
{
    const QString where = QStringLiteral(" WHERE ");
    QString sql = plain;
    sql.insert(sql.indexOf(where) + where.size(),
               QStringLiteral("tools_sklad.ToolId IN (SELECT rowid FROM ") + kSearchTable +
                   QStringLiteral(" WHERE ") + kSearchTable + QStringLiteral(" MATCH ") + match +
                   QStringLiteral(") AND "));
    return sql.toUtf8();
}

double percentile(std::vector<double> samples, double p)
{
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))];
}

// Times the program's run against each bare way of answering, and reports
// the bare side's best.
void Measure(benchmark::State& bench, const std::function<Keys()>& program,
             const std::vector<std::function<Keys()>>& bareWays, const QString& bestLabels)
{
    std::vector<double> programMs;
    std::vector<std::vector<double>> bare(bareWays.size());
    const Keys expected = program();
    for (const auto& way : bareWays)
        if (way() != expected)
            bench.SkipWithError("the program and the bare engine return different rows");
    int round = 0;
    for (auto _ : bench) {
        const bool programFirst = round++ % 2 == 0;
        const auto timeProgram = [&] {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(program());
            programMs.push_back(msSince(start));
        };
        if (programFirst)
            timeProgram();
        for (size_t i = 0; i < bareWays.size(); ++i) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(bareWays[i]());
            bare[i].push_back(msSince(start));
        }
        if (!programFirst)
            timeProgram();
        bench.SetIterationTime(programMs.back() / 1000.0);
    }
    size_t best = 0;
    for (size_t i = 1; i < bare.size(); ++i)
        if (percentile(bare[i], 0.5) < percentile(bare[best], 0.5))
            best = i;
    bench.counters["rows"] = double(expected.size());
    bench.counters["prog_med_ms"] = percentile(programMs, 0.5);
    bench.counters["prog_p90_ms"] = percentile(programMs, 0.9);
    bench.counters["bare_med_ms"] = percentile(bare[best], 0.5);
    bench.counters["bare_p90_ms"] = percentile(bare[best], 0.9);
    bench.counters["ratio_med"] = percentile(programMs, 0.5) / percentile(bare[best], 0.5);
    bench.counters["ratio_p90"] = percentile(programMs, 0.9) / percentile(bare[best], 0.9);
    bench.SetLabel(bestLabels.split(QLatin1Char('|')).value(int(best)).toStdString());
}

void RunCase(benchmark::State& bench, const Case& c)
{
    const QString plain = TranslateAccessSql(BuildCatalogueQuery(c.state));
    std::vector<QByteArray> bareSqls{plain.toUtf8()};
    if (!c.match.isEmpty())
        bareSqls.push_back(narrowedSql(plain, c.match));
    std::vector<std::function<Keys()>> ways;
    for (const QByteArray& sql : bareSqls)
        ways.push_back([sql] { return runBare(sql); });
    Measure(
        bench, [&c] { return runProgram(store().dm, c.state); }, ways,
        QStringLiteral("bare: plain statement|bare: trigram index"));
}

void RunServerCase(benchmark::State& bench, const Case& c)
{
    ServerStore& server = *serverStore();
    const BarePg statement = barePgStatement(BuildCatalogueQuery(c.state));
    Measure(
        bench, [&] { return runProgram(server.dm, c.state); },
        {[&] { return runBarePg(server.bare, statement); }}, QStringLiteral("bare: libpq"));
}

// One side of one case, run again and again with only those rounds counted
// by callgrind, whose instruction counts do not depend on what else the
// machine is doing. Prints the statements each side runs.
int RunUnderCallgrind(const QString& caseName, const QString& side, int rounds)
{
    for (const Case& c : cases()) {
        if (QString::fromUtf8(c.name) != caseName)
            continue;
        const QString plain = TranslateAccessSql(BuildCatalogueQuery(c.state));
        const bool throughIndex = side == QLatin1String("bare-index");
        if (throughIndex && c.match.isEmpty()) {
            std::fprintf(stderr, "the index does not help the bare side here\n");
            return 1;
        }
        const QByteArray bareSql = throughIndex ? narrowedSql(plain, c.match) : plain.toUtf8();
        std::printf("program: %s\nbare: %s\n",
                    qPrintable(UseSearchIndex(store().dm.fdCon1.handle(), plain, true)), bareSql.constData());
        const bool program = side == QLatin1String("program");
        const auto run = [&] { return program ? runProgram(store().dm, c.state) : runBare(bareSql); };
        const size_t rows = run().size(); // warms the caches as the timed rounds do
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0; i < rounds; ++i)
            benchmark::DoNotOptimize(run());
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT(program ? "program" : "bare");
        std::printf("%zu rows, %d rounds\n", rows, rounds);
        return 0;
    }
    std::fprintf(stderr, "no case named %s\n", qPrintable(caseName));
    return 1;
}

} // namespace

// Usage: bench_catalogue_query [benchmark options]
//        valgrind --tool=callgrind --instr-atstart=no bench_catalogue_query
//            --callgrind "case name" program|bare|bare-index [rounds]
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 4 && QLatin1String(argv[1]) == QLatin1String("--callgrind"))
        return RunUnderCallgrind(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]),
                                 argc > 4 ? QString::fromUtf8(argv[4]).toInt() : 10);
    benchmark::Initialize(&argc, argv);
    store(); // the 100,000-tool stores are made before anything is timed
    const bool server = serverStore() != nullptr;
    static const std::vector<Case> all = cases();
    for (const Case& c : all)
        benchmark::RegisterBenchmark((std::string("sqlite/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { RunCase(s, c); })
            ->Iterations(40)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    if (server)
        for (const Case& c : all)
            benchmark::RegisterBenchmark((std::string("server/") + c.name).c_str(),
                                         [&c](benchmark::State& s) { RunServerCase(s, c); })
                ->Iterations(40)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    else
        qWarning("no PostgreSQL server at hand (PGHOST/PGPORT): the server cases are left out");
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
