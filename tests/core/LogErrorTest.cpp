/*
 * Tests LogError, which appends '[time] - id - detail' lines ending in CRLF to Err.log in the test
 * folder, and when asked also shows a box with the id and the detail joined by CRLF.
 * Clock::setFixed makes the stamp predictable, and the fixture's dialogs collects the boxes.
 * Inside a catch block the caught exception's text is added to the logged line but not to the box.
 * A log that cannot be written still shows the box, and reports from other threads stay whole
 * lines, with their boxes shown on the main thread.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "core/DisplayText.h"
#include "core/LogError.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <thread>

namespace
{

class LogErrorTest : public ProgramFolderTest
{
protected:
    QByteArray logBytes() const
    {
        QFile file(path(QStringLiteral("Err.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(LogErrorTest, LinesAreAppendedWithAndWithoutDetail)
{
    const QDateTime moment(QDate(2026, 3, 10), QTime(14, 5, 9));
    Clock::setFixed(moment);
    LogError(QStringLiteral("{ID-1}"), false, QStringLiteral("Ошибка\r\nвторая строка"));
    LogError(QStringLiteral("{ID-2}"), false);

    const QString stamp = DateTimeToStr(moment);
    const QByteArray expected =
        ("[" + stamp + "] - {ID-1} - Ошибка\r\nвторая строка\r\n[" + stamp + "] - {ID-2}\r\n").toUtf8();
    EXPECT_EQ(logBytes(), expected);
    // The file is written as UTF-8 without a byte order mark.
    EXPECT_FALSE(logBytes().startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(LogErrorTest, ExistingContentIsKeptAndAppendedTo)
{
    writeFile(QStringLiteral("Err.log"), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n")); // cp1251 text
    LogError(QStringLiteral("{ID}"), false);
    // The existing bytes are kept unconverted, and the new line follows them directly.
    EXPECT_TRUE(logBytes().startsWith("\xCF\xF0\xE8\xE2\xE5\xF2\r\n["));
    EXPECT_TRUE(logBytes().endsWith("] - {ID}\r\n"));
}

TEST_F(LogErrorTest, ShownReportCarriesIdentifierAndDetail)
{
    LogError(QStringLiteral("{ID}"), true, QStringLiteral("detail"));
    LogError(QStringLiteral("{ID-ALONE}"), true);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("{ID}\r\ndetail"), QStringLiteral("{ID-ALONE}")}));
    // Reports are shown in the plain kind of box.
    EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Plain);
}

TEST_F(LogErrorTest, AReportFromAHandlerLogsTheEnginesWordsButShowsTheBoxAsItIs)
{
    try {
        throw std::runtime_error("no such table: sotrudniki");
    } catch (...) {
        LogError(QStringLiteral("{ID-1}"), true);
        LogError(QStringLiteral("{ID-2}"), true, QStringLiteral("detail"));
    }
    LogError(QStringLiteral("{ID-3}"), false); // outside a handler: nothing added
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("{ID-1}"), QStringLiteral("{ID-2}\r\ndetail")}));
    const QString log = QString::fromUtf8(logBytes());
    EXPECT_TRUE(log.contains(QStringLiteral("] - {ID-1} - no such table: sotrudniki\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("] - {ID-2} - detail - no such table: sotrudniki\r\n")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("] - {ID-3}\r\n")));
}

TEST_F(LogErrorTest, UnwritableLogStillShowsTheBox)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Err.log"))); // a folder where the file should be
    LogError(QStringLiteral("{ID}"), true, QStringLiteral("detail"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("{ID}\r\ndetail")});
}

TEST_F(LogErrorTest, ReportsFromOtherThreadsAreWholeLinesAndBoxesReachTheMainThread)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // i == 0 makes each thread show exactly one box, four in all. Each line carries 200
            // 'x', so writes mixed between threads would break the line check.
            for (int i = 0; i < 50; ++i)
                LogError(QStringLiteral("{THREAD-%1}").arg(t), i == 0, QStringLiteral("x").repeated(200));
        });
    for (std::thread& thread : threads)
        thread.join();
    // Lets the main thread run the boxes queued to it from the other threads.
    QCoreApplication::processEvents();

    const QList<QByteArray> lines = logBytes().split('\n');
    EXPECT_EQ(lines.size(), 201); // 200 lines and the empty rest after the last break
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(lines[i].endsWith(QByteArray("x").repeated(200) + "\r")) << i;
    ASSERT_EQ(dialogs.boxes.size(), 4u);
    for (const auto& box : dialogs.boxes)
        EXPECT_TRUE(box.onMainThread);
}

} // namespace
