// The catalogue query as the program runs it on every filter change (build
// the statement, prepare it, run it through the data layer, fetch the rows)
// against bare SQLite answering the same question on a store of 100,000
// tools. Each round runs both sides back to back, in alternating order, and
// prepares afresh as a changed filter does. The bare side reads every column
// by its type, as the layer does, on a connection opened as the program opens
// its own (no per-call locking), and gets the best plan SQLite has: for a
// substring filter the better of the plain statement and the statement
// narrowed through the trigram index (for one or two letters, through the
// index's trigrams that begin with them). Both sides must return the same rows.
#include "catalogue/CatalogueQuery.h"
#include "catalogue/QueryBuilder.h"
#include "data/AccessDialect.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"
#include "data/SearchIndex.h"
#include "data/SqliteFunctions.h"
#include "data/Tdm1.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace
{

const int kTools = 100000;

struct Store {
    Store()
    {
        file = folder.filePath(QStringLiteral("kervala.mdb"));
        const QString error = CreateDatabaseFile(file, kTools);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        dm.fdCon1.open(file, QString(), false);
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

Keys runProgram(const FilterState& s)
{
    Tdm1& dm = store().dm;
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

void RunCase(benchmark::State& bench, const Case& c)
{
    const QString plain = TranslateAccessSql(BuildCatalogueQuery(c.state));
    std::vector<QByteArray> bareSqls{plain.toUtf8()};
    if (!c.match.isEmpty())
        bareSqls.push_back(narrowedSql(plain, c.match));
    std::vector<double> program;
    std::vector<std::vector<double>> bare(bareSqls.size());
    const Keys expected = runProgram(c.state);
    for (const QByteArray& sql : bareSqls)
        if (runBare(sql) != expected)
            bench.SkipWithError("the program and bare SQLite return different rows");
    int round = 0;
    for (auto _ : bench) {
        const bool programFirst = round++ % 2 == 0;
        const auto timeProgram = [&] {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(runProgram(c.state));
            program.push_back(msSince(start));
        };
        if (programFirst)
            timeProgram();
        for (size_t i = 0; i < bareSqls.size(); ++i) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(runBare(bareSqls[i]));
            bare[i].push_back(msSince(start));
        }
        if (!programFirst)
            timeProgram();
        bench.SetIterationTime(program.back() / 1000.0);
    }
    // The bare side's best plan for this question.
    size_t best = 0;
    for (size_t i = 1; i < bare.size(); ++i)
        if (percentile(bare[i], 0.5) < percentile(bare[best], 0.5))
            best = i;
    bench.counters["rows"] = double(expected.size());
    bench.counters["prog_med_ms"] = percentile(program, 0.5);
    bench.counters["prog_p90_ms"] = percentile(program, 0.9);
    bench.counters["bare_med_ms"] = percentile(bare[best], 0.5);
    bench.counters["bare_p90_ms"] = percentile(bare[best], 0.9);
    bench.counters["ratio_med"] = percentile(program, 0.5) / percentile(bare[best], 0.5);
    bench.counters["ratio_p90"] = percentile(program, 0.9) / percentile(bare[best], 0.9);
    bench.SetLabel(best == 0 ? "bare: plain statement" : "bare: trigram index");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    store(); // the 100,000-tool database is made before anything is timed
    static const std::vector<Case> all = cases();
    for (const Case& c : all)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& s) { RunCase(s, c); })
            ->Iterations(40)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
