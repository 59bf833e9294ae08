/*
 * Drives a serial barcode scanner: StartComPort reads and writes back the ProScan settings, opens
 * the port read-only and builds a framer. Each readyRead chunk is fed to the framer, and the codes
 * it completes are emitted one by one as codeReceived. In pause mode a single-shot timer,
 * restarted on every chunk, fires after 150 ms of quiet and flushes the buffered text.
 * StopComPort, also run by the destructor, drops the timer and the port but keeps the framer, so
 * the receive handler checks for both.
 */
#include "scan/SerialScanner.h"

#include "core/IniFile.h"
#include "core/LogError.h"

#include <QSerialPort>

namespace
{
const QString kProScan = QStringLiteral("ProScan");
constexpr int kPauseMs = 150;
} // namespace

// Port numbers count from 1 and the devices from 0: port 3 gives /dev/ttyS2.
QString SerialDeviceOfPort(int port)
{
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

TSerialScanner::TSerialScanner(IniFile& ini, QObject* parent) : QObject(parent), FIni(ini)
{
    FClock.start();
}

TSerialScanner::~TSerialScanner()
{
    StopComPort();
}

bool TSerialScanner::IsOpen() const
{
    return FComPort && FComPort->isOpen();
}

void TSerialScanner::StartComPort()
{
    try {
        // A restart reuses the port object, closing it first so a new name can be set.
        if (!FComPort)
            FComPort = std::make_unique<QSerialPort>();
        else if (FComPort->isOpen())
            FComPort->close();

        // Numbers outside 1 to 8 fall back to 1 and the value is written back, as are the settings
        // below, so the file shows the values in force.
        int port = FIni.readInteger(kProScan, QStringLiteral("ComPort"), 1);
        if (port < 1 || port > 8)
            port = 1;
        FIni.writeInteger(kProScan, QStringLiteral("ComPort"), port);
        const QString device =
            FIni.readString(kProScan, QStringLiteral("ComPortDevice"), QString()).trimmed();
        FPortName = device.isEmpty() ? SerialDeviceOfPort(port) : device;
        FComPort->setPortName(FPortName);
        // UniqueConnection keeps a restart on the same port object from connecting readyRead
        // twice, which would read each chunk twice.
        connect(FComPort.get(), &QSerialPort::readyRead, this, &TSerialScanner::ComPortReceiveData,
                Qt::UniqueConnection);

        // The timer and its timeout connection are created once and only re-armed on later starts.
        if (!FComPortTimer) {
            FComPortTimer = std::make_unique<QTimer>();
            FComPortTimer->setSingleShot(true);
            FComPortTimer->setTimerType(Qt::PreciseTimer);
            connect(FComPortTimer.get(), &QTimer::timeout, this, &TSerialScanner::ComPortTimerTimer);
        }
        FComPortTimer->setInterval(kPauseMs);
        FComPortTimer->stop();

        const QString delimiter =
            FIni.readString(kProScan, QStringLiteral("ComPortDelimiter"), QStringLiteral("#13"));
        FIni.writeString(kProScan, QStringLiteral("ComPortDelimiter"), delimiter);
        const bool timerMode = FIni.readBool(kProScan, QStringLiteral("ComPortTimerMode"), true);
        FIni.writeBool(kProScan, QStringLiteral("ComPortTimerMode"), timerMode);
        const bool utf8 = FIni.readBool(kProScan, QStringLiteral("ComPortCodeUTF8"), false);
        FIni.writeBool(kProScan, QStringLiteral("ComPortCodeUTF8"), utf8);
        FFramer.emplace(timerMode, TranslateComPortDelimiter(delimiter), utf8, kPauseMs);
        // Cleared before the open and set only after it succeeds, so the setting names a port only
        // when one opened; it shows COM plus the number (COM3 for /dev/ttyS2) unless a device was
        // configured.
        FIni.writeString(kProScan, QStringLiteral("ComPortActiv"), QString());

        if (!FComPort->open(QIODevice::ReadOnly))
            return; // no such port, or in use: no scanner this run
        FComPort->setBaudRate(QSerialPort::Baud9600);
        FComPort->setDataBits(QSerialPort::Data8);
        FComPort->setStopBits(QSerialPort::OneStop);
        FComPort->setParity(QSerialPort::NoParity);
        FComPort->setFlowControl(QSerialPort::NoFlowControl);
        FComPort->setDataTerminalReady(true);
        FIni.writeString(kProScan, QStringLiteral("ComPortActiv"),
                         device.isEmpty() ? QStringLiteral("COM%1").arg(port) : device);
    } catch (...) {
        LogError(QStringLiteral("{F7313EAC-7A4C-400C-BA77-CD5484A62ED2}"), true);
    }
}

void TSerialScanner::StopComPort()
{
    if (FComPortTimer) {
        FComPortTimer->stop();
        FComPortTimer.reset();
    }
    if (FComPort) {
        if (FComPort->isOpen())
            FComPort->close();
        FComPort.reset();
    }
}

void TSerialScanner::ComPortReceiveData()
{
    try {
        if (!FComPort || !FFramer)
            return;
        const QByteArray chunk = FComPort->readAll();
        if (chunk.isEmpty())
            return;
        const QStringList codes = FFramer->Feed(chunk, FClock.elapsed());
        // Restarting on each chunk makes the timer measure the pause since the last chunk rather
        // than the first.
        if (FFramer->PauseMode() && FComPortTimer)
            FComPortTimer->start();
        dispatch(codes);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("{9CB0D785-ECB0-4282-B300-ABC31280B1E8}"), false,
                 QString::fromUtf8(e.what()));
    } catch (...) {
        LogError(QStringLiteral("{9CB0D785-ECB0-4282-B300-ABC31280B1E8}"), false);
    }
}

void TSerialScanner::ComPortTimerTimer()
{
    if (FComPortTimer)
        FComPortTimer->stop();
    if (FFramer)
        dispatch(FFramer->PauseEnded());
}

void TSerialScanner::dispatch(const QStringList& codes)
{
    for (const QString& code : codes)
        emit codeReceived(code);
}
