// Start-up to a shown main window: the program on a 100,000-tool store
// against a minimal Qt Widgets window with a menu bar, each started afresh
// and timed until it reports its window painted (it then quits), in
// alternating order; closing down is not timed.
// Offscreen unless QT_QPA_PLATFORM says otherwise. Prints medians, the 90th
// percentile and their ratios.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

double percentile(std::vector<double> samples, double p)
{
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))];
}

// Milliseconds from start to the window painted.
double timeStart(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KERVALA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    while (!process.canReadLine() && process.waitForReadyRead(60000)) {
    }
    const auto shown = std::chrono::steady_clock::now();
    if (process.readLine().trimmed() != "shown" || !process.waitForFinished(60000) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s did not show its window and quit cleanly", qPrintable(program));
    return std::chrono::duration<double, std::milli>(shown - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 20;
    const QString kervala = QStringLiteral(KERVALA_PROGRAM);
    const QString minimal = QStringLiteral(MINIMAL_WINDOW);
    QTemporaryDir folder;
    QProcess create;
    create.start(kervala,
                 {QStringLiteral("--create-database"), folder.filePath(QStringLiteral("kervala.mdb")),
                  QStringLiteral("--demo"), QStringLiteral("100000")});
    if (!create.waitForFinished(600000) || create.exitCode() != 0)
        qFatal("the demo store could not be made");
    const QStringList kervalaArguments{QStringLiteral("--dir"), folder.path()};
    timeStart(kervala, kervalaArguments); // the first start may still set the store up
    timeStart(minimal, {});
    std::vector<double> program;
    std::vector<double> yardstick;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0)
            program.push_back(timeStart(kervala, kervalaArguments));
        yardstick.push_back(timeStart(minimal, {}));
        if (round % 2 != 0)
            program.push_back(timeStart(kervala, kervalaArguments));
    }
    const double programMedian = percentile(program, 0.5);
    const double minimalMedian = percentile(yardstick, 0.5);
    std::printf("%-16s %6s %8s %8s\n", "start-up", "runs", "med ms", "p90 ms");
    std::printf("%-16s %6zu %8.1f %8.1f\n", "program", program.size(), programMedian,
                percentile(program, 0.9));
    std::printf("%-16s %6zu %8.1f %8.1f\n", "minimal window", yardstick.size(), minimalMedian,
                percentile(yardstick, 0.9));
    std::printf("ratio: median %.2f, p90 %.2f\n", programMedian / minimalMedian,
                percentile(program, 0.9) / percentile(yardstick, 0.9));
    return 0;
}
