#pragma once

#include "RawHttp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QUrl>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

inline void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <typename Condition> bool pumpUntil(Condition condition, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

// A free port inside the phone server's range.
inline int FreeScanPort()
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int port = 8000 + (::getpid() * 7 + attempt * 37) % 1000;
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        if (free)
            return port;
    }
    return 0;
}

// The scanners a user holds: a pseudo terminal standing for the serial
// scanner and a phone sending to the program's scan server, on the port and
// device the settings file names.
class ScanDevices
{
public:
    ScanDevices() = default;
    ~ScanDevices()
    {
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
    ScanDevices(const ScanDevices&) = delete;
    ScanDevices& operator=(const ScanDevices&) = delete;

    bool open()
    {
        termios raw{};
        cfmakeraw(&raw);
        if (::openpty(&master, &slave, name, &raw, nullptr) != 0)
            return false;
        port = FreeScanPort();
        return port != 0;
    }
    // The settings' lines that point the program at these devices.
    QByteArray configIni() const
    {
        return QStringLiteral(
                   "[MobScan]\r\nPort=%1\r\n[ProScan]\r\nComPortDevice=%2\r\nComPortTimerMode=0\r\n")
            .arg(port)
            .arg(QString::fromLocal8Bit(name))
            .toUtf8();
    }
    // The serial scanner reads a code, ended by a carriage return.
    bool serial(const QString& text) const
    {
        const QByteArray bytes = text.toUtf8() + '\r';
        return ::write(master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // The phone sends a code; gives the server's answer status.
    int phone(const QString& text) const
    {
        return Get(port, "/scan?qrcode=" + QUrl::toPercentEncoding(text)).status;
    }

    int master = -1;
    int slave = -1;
    int port = 0;
    char name[256] = {};
};
