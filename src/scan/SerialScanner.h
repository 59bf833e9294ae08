#pragma once

#include "scan/SerialFraming.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class IniFile;
class QSerialPort;

// The barcode scanner on a serial port (9600 baud, 8N1, no flow control).
// Reads its settings from section ProScan at start; complete codes are
// emitted on the user-interface thread.
class TSerialScanner : public QObject
{
    Q_OBJECT
public:
    explicit TSerialScanner(IniFile& ini, QObject* parent = nullptr);
    ~TSerialScanner() override;

    // StartComPort: (re)reads the settings and opens the port; a missing or
    // busy port leaves the scanner off without a message.
    void StartComPort();
    void StopComPort();

    bool IsOpen() const;
    // The device opened (or tried): ComPortDevice, else the port number's device.
    QString PortName() const { return FPortName; }

signals:
    void codeReceived(const QString& code);

private:
    void ComPortReceiveData();
    void ComPortTimerTimer();
    void dispatch(const QStringList& codes);

    IniFile& FIni;
    std::unique_ptr<QSerialPort> FComPort;
    std::unique_ptr<QTimer> FComPortTimer;
    std::optional<TSerialFramer> FFramer;
    QElapsedTimer FClock;
    QString FPortName;
};

// The device of port number 1 to 8 (others mean 1): the platform's first
// eight serial ports.
QString SerialDeviceOfPort(int port);
