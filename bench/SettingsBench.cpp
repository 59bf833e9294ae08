// How long settings reads and writes take on a config.ini at the size limit
// and on an ordinary one: reads of an unchanged file come from memory.
#include "core/IniFile.h"
#include "core/SmallFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace
{

// A settings file with the given number of remembered logins.
QString makeFile(const QTemporaryDir& folder, int logins)
{
    const QString file = folder.filePath(QStringLiteral("config-%1.ini").arg(logins));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write("[Settings]\r\nLanguage=0\r\n\r\n[LoginPassword]\r\n");
    for (int i = 0; i < logins; ++i)
        out.write(QStringLiteral("логин%1=0123456789abcdef0123456789abcdef\r\n").arg(i).toUtf8());
    return file;
}

const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_ReadUnchanged(benchmark::State& state)
{
    IniFile ini(makeFile(folder(), int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Language"), 0));
    state.counters["file_bytes"] = double(StampOf(ini.path()).size);
}

void BM_Write(benchmark::State& state)
{
    IniFile ini(makeFile(folder(), int(state.range(0))));
    int value = 0;
    for (auto _ : state)
        ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Language"), (value++) & 1);
}

// 20 logins is a shop; 15,000 is about the size limit.
BENCHMARK(BM_ReadUnchanged)->Arg(20)->Arg(15000);
BENCHMARK(BM_Write)->Arg(20)->Arg(15000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
