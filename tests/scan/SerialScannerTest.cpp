/*
 * Drives the serial barcode scanner through a pseudo-terminal. Each test writes the port settings
 * into an in-memory ini, builds and starts the scanner, then writes byte chunks to the master
 * side. Between chunks it pumps the Qt event loop so the scanner can read and emit codeReceived.
 * Emitted codes are collected in order, so assertions compare the whole sequence. Delimiter mode,
 * pause (timer) mode and the settings repair done when the port cannot be opened are covered.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "core/IniFile.h"
#include "scan/SerialScanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// A pseudo-terminal: the scanner opens the slave side, the test writes to
// the master side as a scanner's cable would.
class PseudoTerminal
{
public:
    // openpty gets a raw termios so the line discipline passes bytes unchanged, with no CR/NL
    // translation or echo. The slave's path is kept so it can go into the scanner's settings.
    PseudoTerminal()
    {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        ok = ::openpty(&master, &slave, name, &raw, nullptr) == 0;
        slaveName = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal()
    {
        // Descriptors are closed only when openpty succeeded; otherwise both stay -1.
        if (ok) {
            ::close(slave);
            ::close(master);
        }
    }
    void write(const QByteArray& bytes)
    {
        // A short write fails the test, so each chunk reaches the scanner whole.
        ASSERT_EQ(::write(master, bytes.constData(), bytes.size()), bytes.size());
    }

    bool ok = false;
    int master = -1;
    int slave = -1;
    QString slaveName;
};

// Runs the event loop for about ms milliseconds, each call handling events for at most 5 ms, so
// the scanner's reads and timers get their turn.
void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class SerialScannerTest : public ::testing::Test
{
protected:
    // All four settings go into the ini before the scanner is constructed and started. The device
    // is the pty's slave, and "#13" is the delimiter notation these tests pair with a CR byte.
    void start(bool timerMode, const QString& delimiter = QStringLiteral("#13"), bool utf8 = false)
    {
        ASSERT_TRUE(pty.ok);
        ini.writeString(QStringLiteral("ProScan"), QStringLiteral("ComPortDevice"), pty.slaveName);
        ini.writeBool(QStringLiteral("ProScan"), QStringLiteral("ComPortTimerMode"), timerMode);
        ini.writeString(QStringLiteral("ProScan"), QStringLiteral("ComPortDelimiter"), delimiter);
        ini.writeBool(QStringLiteral("ProScan"), QStringLiteral("ComPortCodeUTF8"), utf8);
        scanner = std::make_unique<TSerialScanner>(ini);
        // Codes are appended in emission order, so a test compares the full sequence.
        QObject::connect(scanner.get(), &TSerialScanner::codeReceived,
                         [this](const QString& code) { codes << code; });
        scanner->StartComPort();
        ASSERT_TRUE(scanner->IsOpen());
    }
    // One chunk, handled before the next one is written.
    void chunk(const QByteArray& bytes, int thenWaitMs = 40)
    {
        pty.write(bytes);
        // Waiting after each write keeps the chunk boundaries: the next write cannot merge into
        // the same read.
        pump(thenWaitMs);
    }

    PseudoTerminal pty;
    IniFile ini; // in memory
    std::unique_ptr<TSerialScanner> scanner;
    QStringList codes;
};

TEST_F(SerialScannerTest, DelimiterModeCutsAtTheFirstDelimiterAndDropsTheRest)
{
    start(false);
    chunk("0123\r");
    EXPECT_EQ(codes, QStringList{QStringLiteral("0123")});
    codes.clear();
    chunk("A\rB\r"); // two codes in one chunk: the second goes with the buffer
    EXPECT_EQ(codes, QStringList{QStringLiteral("A")});
    codes.clear();
    // Without a delimiter the bytes accumulate across chunks and nothing is emitted until one
    // arrives.
    chunk("01");
    chunk("23");
    EXPECT_TRUE(codes.isEmpty());
    chunk("\r");
    EXPECT_EQ(codes, QStringList{QStringLiteral("0123")});
    codes.clear();
    chunk("\r"); // a lone delimiter
    EXPECT_TRUE(codes.isEmpty());
    chunk("Y\r\n"); // CR LF with CR as delimiter, same chunk: LF dropped
    chunk("Z\r");
    chunk("\nW\r"); // LF in a later chunk starts the next code
    EXPECT_EQ(codes, (QStringList{QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("\nW")}));
    // Opening the port records the device under ComPortActiv.
    EXPECT_EQ(ini.readString(QStringLiteral("ProScan"), QStringLiteral("ComPortActiv"), QString()),
              pty.slaveName);
}

TEST_F(SerialScannerTest, CrLfDelimiterSplitAcrossChunks)
{
    // With a two-character delimiter, a chunk ending in only its first half must wait for the
    // second.
    start(false, QStringLiteral("#13#10"));
    chunk("X\r");
    EXPECT_TRUE(codes.isEmpty());
    chunk("\n");
    EXPECT_EQ(codes, QStringList{QStringLiteral("X")});
}

TEST_F(SerialScannerTest, ASemicolonDelimiterAndCyrillicInTheAnsiCodePage)
{
    start(false, QStringLiteral(";"));
    // Without the UTF-8 setting the non-ASCII bytes must decode to the expected text, and the
    // delimiter setting is kept as written.
    chunk("\xD4\xF0\xE5\xE7\xE0-1;");
    EXPECT_EQ(codes, QStringList{QStringLiteral("Фреза-1")});
    EXPECT_EQ(ini.readString(QStringLiteral("ProScan"), QStringLiteral("ComPortDelimiter"), QString()),
              QStringLiteral(";"));
}

TEST_F(SerialScannerTest, PauseModeJoinsChunksAndSplitsAtAPause)
{
    // Pause mode with UTF-8 decoding. Chunks 20 ms apart join into one code, which is emitted only
    // once the line has stayed quiet; 200 ms of pumping is enough here.
    start(true, QStringLiteral("#13"), true);
    chunk("01", 20);
    chunk("23\r", 20);
    EXPECT_TRUE(codes.isEmpty());
    pump(200);
    // Terminators stay in the code in this mode.
    EXPECT_EQ(codes, QStringList{QStringLiteral("0123\r")});
    codes.clear();
    // Chunks 300 ms apart each form their own code, and the multi-byte UTF-8 character comes out
    // whole.
    chunk(QStringLiteral("Ф").toUtf8(), 300);
    chunk("2", 300);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("Ф"), QStringLiteral("2")}));
}

TEST(SerialScannerSettingsTest, MissingPortLeavesTheScannerOffAndRepairsSettings)
{
    ScriptedDialogs dialogs;
    IniFile ini;
    // Port 9 and a device that does not exist. Opening fails without any message box, and the
    // checks below list each setting the scanner rewrites or defaults.
    ini.writeInteger(QStringLiteral("ProScan"), QStringLiteral("ComPort"), 9);
    ini.writeString(QStringLiteral("ProScan"), QStringLiteral("ComPortDevice"),
                    QStringLiteral("/dev/no-such-tty"));
    TSerialScanner scanner(ini);
    scanner.StartComPort();
    EXPECT_FALSE(scanner.IsOpen());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(ini.readInteger(QStringLiteral("ProScan"), QStringLiteral("ComPort"), 0), 1);
    EXPECT_EQ(ini.readString(QStringLiteral("ProScan"), QStringLiteral("ComPortActiv"), QStringLiteral("x")),
              QString());
    EXPECT_EQ(ini.readString(QStringLiteral("ProScan"), QStringLiteral("ComPortDelimiter"), QString()),
              QStringLiteral("#13"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("ProScan"), QStringLiteral("ComPortTimerMode"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("ProScan"), QStringLiteral("ComPortCodeUTF8"), true));
    // Port numbers map to device names with an offset of one: port 1 is ttyS0, port 8 is ttyS7.
    EXPECT_EQ(SerialDeviceOfPort(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialDeviceOfPort(8), QStringLiteral("/dev/ttyS7"));
}

} // namespace
