#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "#13", "#10" and "#13#10" name CR, LF and CR LF; any other text is itself
// the delimiter.
QString TranslateComPortDelimiter(const QString& setting);

// The bytes of one chunk as text: UTF-8, or the ANSI code page (Windows-1251).
QString DecodeScannerBytes(const QByteArray& bytes, bool utf8);

// Cuts the text a serial scanner sends into codes. Delimiter mode: a code ends
// at the first delimiter in the buffer, and the rest of the buffer goes with
// it. Pause mode: a code is everything received until a pause of the given
// length. Fed chunks and the time in milliseconds; no timers, no port.
class TSerialFramer
{
public:
    TSerialFramer(bool pauseMode, QString delimiter, bool utf8, int pauseMs = 150);

    // A chunk as the port delivered it; returns the codes it completes.
    QStringList Feed(const QByteArray& chunk, qint64 nowMs);
    // Pause mode: the buffered code once the pause has passed since the last chunk.
    QStringList Poll(qint64 nowMs);
    // Pause mode: the pause timer has fired; the whole buffer as received.
    QStringList PauseEnded();

    bool PauseMode() const { return FPauseMode; }
    int PauseMs() const { return FPauseMs; }
    QString Buffer() const { return FBuffer; }

private:
    bool FPauseMode;
    QString FDelimiter;
    bool FUtf8;
    int FPauseMs;
    QString FBuffer;
    qint64 FLastChunkMs = 0;
};
