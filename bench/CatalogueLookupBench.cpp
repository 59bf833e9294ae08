// Lookups the program makes on every scan, login and page change, on a store
// of 100,000 tools made by the first-install step.
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace
{

// The fixed keys in the queries below, such as ToolId 54321 and article kv-26-054321, lie within
// this count.
constexpr int kTools = 100000;

// Builds one store per process: the database file is created inside a temporary folder, and a
// failure there ends the run through qFatal before anything is measured.
struct Store {
    Store()
    {
        const QString file = folder.filePath(QStringLiteral("kervala.mdb"));
        const QString error = CreateDatabaseFile(file, kTools);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        connection.open(file, QString(), false);
    }
    // The folder is declared before the connection, so it is built first and destroyed last, and
    // the connection closes before the temporary folder is removed.
    QTemporaryDir folder;
    TDbConnection connection;
};

Store& store()
{
    // This is a function-local static, made on the first call; main calls store() before the
    // benchmarks run so that building it is never timed.
    static Store instance;
    return instance;
}

// The statement is set once outside the loop. Each iteration rebinds the value if there is a
// parameter, reopens the query and passes the row count to DoNotOptimize so the result is not
// discarded.
void run(benchmark::State& state, const QString& sql, const QString& parameter, const QString& value)
{
    TDbQuery q(&store().connection);
    q.setSql(sql);
    for (auto _ : state) {
        // An empty parameter name marks a statement whose value is written into the SQL itself, as
        // in ByToolId.
        if (!parameter.isEmpty())
            q.setString(parameter, value);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void ByToolId(benchmark::State& state)
{
    run(state, QStringLiteral("SELECT * FROM tools_sklad WHERE ToolId=54321"), {}, {});
}
void ByQRCode(benchmark::State& state)
{
    run(state, QStringLiteral("SELECT TOP 1 * FROM tools_sklad WHERE QRCode=:pQRCode"),
        QStringLiteral("pQRCode"), QStringLiteral("46154321"));
}
void ByArticle(benchmark::State& state)
{
    run(state, QStringLiteral("SELECT * FROM tools_sklad WHERE Article=:pArticle"),
        QStringLiteral("pArticle"), QStringLiteral("kv-26-054321"));
}
void ByLogin(benchmark::State& state)
{
    run(state, QStringLiteral("SELECT * FROM sotrudniki WHERE ULogin=:pULogin"), QStringLiteral("pULogin"),
        QStringLiteral("MOROZOVA"));
}
void IssuedToOperator(benchmark::State& state)
{
    run(state,
        QStringLiteral("SELECT TOP 300 tools_vidano.*, tools_sklad.Article FROM tools_vidano LEFT JOIN "
                       "tools_sklad ON tools_vidano.ToolId = tools_sklad.ToolId WHERE "
                       "tools_vidano.OperatorId=3"),
        {}, {});
}
void ArticleLikeFirst300(benchmark::State& state)
{
    run(state,
        QStringLiteral("SELECT TOP 300 * FROM tools_sklad WHERE Article LIKE '%-12-%' ORDER BY Article"), {},
        {});
}

BENCHMARK(ByToolId);
BENCHMARK(ByQRCode);
BENCHMARK(ByArticle);
BENCHMARK(ByLogin);
BENCHMARK(IssuedToOperator);
// Reported in milliseconds instead of the library's default nanoseconds.
BENCHMARK(ArticleLikeFirst300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    store(); // the 100,000-tool database is made before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
