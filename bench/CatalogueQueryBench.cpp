// The catalogue query as the program runs it on every keystroke (build the
// statement, run it through the data layer, fetch the rows) against SQLite
// running the same translated statement bare, on a store of 100,000 tools.
#include "catalogue/CatalogueQuery.h"
#include "catalogue/QueryBuilder.h"
#include "data/AccessDialect.h"
#include "data/DbConnection.h"
#include "data/FirstInstall.h"
#include "data/SqliteFunctions.h"
#include "data/Tdm1.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace
{

struct Store {
    Store()
    {
        file = folder.filePath(QStringLiteral("kervala.mdb"));
        const QString error = CreateDatabaseFile(file, 100000);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        dm.fdCon1.open(file, QString(), false);
        sqlite3_open_v2(file.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
        RegisterSqlFunctions(bare);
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

FilterState state(int which)
{
    FilterState s;
    s.today = QDate(2026, 12, 12);
    switch (which) {
    case 1:
        s.article = QStringLiteral("KV-12");
        break;
    case 2:
        s.tipId = QStringLiteral("1");
        s.D = QStringLiteral("6-12");
        break;
    case 3:
        s.comment = {QStringLiteral("Проверить"), QStringLiteral("Сандвик")};
        break;
    default:
        break;
    }
    return s;
}

void Program(benchmark::State& bench)
{
    const FilterState s = state(int(bench.range(0)));
    for (auto _ : bench) {
        SelectToolsByFilter(store().dm, s);
        benchmark::DoNotOptimize(store().dm.fdqSkladByFilter.recordCount());
    }
}

void BareSqlite(benchmark::State& bench)
{
    const QByteArray sql = TranslateAccessSql(BuildCatalogueQuery(state(int(bench.range(0))))).toUtf8();
    sqlite3* db = store().bare;
    for (auto _ : bench) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0, n = sqlite3_column_count(stmt); i < n; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(rows);
    }
}

// 0 nothing filled, 1 article substring, 2 type and D range, 3 comment lines
BENCHMARK(Program)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSqlite)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    store(); // the 100,000-tool database is made before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
