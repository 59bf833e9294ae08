// The whole keystroke path in the main window: a key typed into the article
// box of a window on a 100,000-tool store, timed until the window is idle
// again (the grid holds the new rows and has painted them). Offscreen; prints
// medians and the 90th percentile per text, against the empty filter in the
// same run.
#include "app/FMain.h"
#include "app/ProgramObjects.h"
#include "staff/FLogin.h"

#include "core/ProgramDir.h"
#include "core/TConfig.h"
#include "data/FirstInstall.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "data/ToolTypes.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> samples, double p)
{
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))];
}

// Lets the window settle as between two keys of a person typing.
void idle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Counts the paints of the grid's rows.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* viewport) { viewport->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

PaintCounter* counterOf(QAbstractScrollArea* grid)
{
    static PaintCounter counter(grid->viewport());
    return &counter;
}

int measuredPaints = 0;

int measuredKeys = 0;

// Notes the work the window does: paints, layouts, update requests, its
// timers and queued calls (the query runs from one).
class WorkWatch : public QObject
{
public:
    explicit WorkWatch(QWidget* window) : m_window(window) {}
    bool sawWork = false;
    bool trace = false; // prints what it sees (KERVALA_BENCH_TRACE)

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::Paint && type != QEvent::LayoutRequest && type != QEvent::UpdateRequest &&
            type != QEvent::Timer && type != QEvent::MetaCall && type != QEvent::Resize)
            return false;
        if (!inWindow(target))
            return false;
        sawWork = true;
        if (trace)
            std::printf("  %d %s %s\n", int(type), target->metaObject()->className(),
                        qPrintable(target->objectName()));
        return false;
    }

private:
    bool inWindow(const QObject* target) const
    {
        for (; target; target = target->parent())
            if (target == m_window)
                return true;
        return false;
    }
    QWidget* m_window;
};
WorkWatch* watch = nullptr;

int PaintCounterPaints()
{
    return counterOf(nullptr)->paints;
}

// A key costs everything the window does for it until it is idle again: the
// query, the grid's reset and column fit, the layout and every paint that
// follows. Idle means none of that for a while after the grid has painted.
double timeKey(QLineEdit* edit, QAbstractScrollArea* grid, Qt::Key key, QChar text)
{
    using namespace std::chrono_literals;
    PaintCounter& counter = *counterOf(grid);
    idle();
    const int paintsBefore = counter.paints;
    QTimer wake; // lets the loop notice that the window has gone quiet
    wake.start(2);
    const Clock::time_point start = Clock::now();
    // Sent as the window system delivers them; QTest knows no Cyrillic keys.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text.isNull() ? QString() : QString(text));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text.isNull() ? QString() : QString(text));
    QApplication::sendEvent(edit, &release);
    Clock::time_point end = Clock::now();
    while (Clock::now() - start < 10s) {
        watch->sawWork = false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (watch->sawWork)
            end = Clock::now();
        if (counter.paints > paintsBefore && Clock::now() - end > 50ms)
            break;
    }
    if (watch->trace)
        std::printf("key: %d grid paints\n", counter.paints - paintsBefore);
    measuredPaints += counter.paints - paintsBefore;
    ++measuredKeys;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The cursor's blink is not a key's work, yet its timer and repaint would
    // count as such when they fall just after a key.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const int tools = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;

    QTemporaryDir folder;
    SetProgramDir(folder.path());
    const QString error = CreateDatabaseFile(folder.filePath(QStringLiteral("kervala.mdb")), tools);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    ProgramObjects program;
    auto* window = new TfrmMain(program.dm1, program.Config, program.CurrentUser);
    window->resize(1280, 900);
    window->show();
    // Logged in as the administrator through the login window, so the window
    // is set up as a storekeeper sees it: types listed, the grid's columns shown.
    frmLogin = new TfrmLogin(program.dm1, program.Config, program.CurrentUser, window);
    QTimer::singleShot(0, frmLogin, [] {
        frmLogin->findChild<QComboBox*>(QStringLiteral("cbbLogin"))->setEditText(QStringLiteral("admin"));
        frmLogin->findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("admin"));
        frmLogin->btnEnterClick();
    });
    window->mniLoginClick();
    if (!program.CurrentUser.Valid())
        qFatal("the administrator could not log in");
    auto* article = window->findChild<QComboBox*>(QStringLiteral("cbbArticle"));
    if (!article)
        qFatal("the window has no article box");
    QLineEdit* edit = article->lineEdit();
    auto* grid = window->findChild<QAbstractScrollArea*>(QStringLiteral("dbgrdhTools"));
    WorkWatch work(window);
    work.trace = qEnvironmentVariableIsSet("KERVALA_BENCH_TRACE");
    app.installEventFilter(&work);
    watch = &work;
    idle();

    std::vector<double> empty;
    for (int i = 0; i < rounds * 4; ++i) {
        timeKey(edit, grid, Qt::Key_K, QLatin1Char('K'));
        empty.push_back(timeKey(edit, grid, Qt::Key_Backspace, QChar()));
    }
    const double emptyMedian = percentile(empty, 0.5);
    std::printf("%-14s %8s %8s %8s %10s\n", "text", "keys", "med ms", "p90 ms", "p90/empty");
    std::printf("%-14s %8zu %8.2f %8.2f %10.2f\n", "(empty filter)", empty.size(), emptyMedian,
                percentile(empty, 0.9), percentile(empty, 0.9) / emptyMedian);
    for (const QString& text :
         {QStringLiteral("KV-12"), QStringLiteral("kv-05-000101"), QStringLiteral("фреза")}) {
        std::vector<double> keys;
        for (int r = 0; r < rounds; ++r) {
            article->setEditText(QString());
            window->SelectToolsByFilter();
            for (QChar c : text)
                keys.push_back(timeKey(edit, grid, Qt::Key_unknown, c));
        }
        if (qEnvironmentVariableIsSet("KERVALA_BENCH_SHOT"))
            window->grab().save(qEnvironmentVariable("KERVALA_BENCH_SHOT") + text + u".png"_qs);
        std::printf("%-14s %8zu %8.2f %8.2f %10.2f\n", qPrintable(text), keys.size(), percentile(keys, 0.5),
                    percentile(keys, 0.9), percentile(keys, 0.9) / emptyMedian);
        if (qEnvironmentVariableIsSet("KERVALA_BENCH_KEYS")) // the slowest round of each key, by position
            for (qsizetype i = 0; i < text.size(); ++i) {
                double slowest = 0;
                for (int r = 0; r < rounds; ++r)
                    slowest = std::max(slowest, keys[size_t(r * text.size() + i)]);
                std::printf("  %s: %.2f ms\n", qPrintable(text.left(i + 1)), slowest);
            }
    }
    if (qEnvironmentVariableIsSet("KERVALA_BENCH_SHOT"))
        window->grab().save(qEnvironmentVariable("KERVALA_BENCH_SHOT"));
    if (qEnvironmentVariableIsSet("KERVALA_BENCH_PAINTS"))
        std::printf("grid paints: %d, %d in %d timed keys\n", PaintCounterPaints(), measuredPaints,
                    measuredKeys);
    delete window;
    return 0;
}
