#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// A camera as the scanning code sees it; tests feed frames through a fake.
class ICameraSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QStringList DeviceNames() const = 0;
    // Starts the named device; false when it cannot be started.
    virtual bool Start(const QString& deviceName) = 0;
    virtual void Stop() = 0;

signals:
    // Delivered on the user-interface thread.
    void frameArrived(const QImage& frame);
};

// The system's cameras (Qt Multimedia); an empty device list without cameras.
std::unique_ptr<ICameraSource> CreateSystemCamera(QObject* parent = nullptr);

// Left-to-right mirror image of a frame, for display.
QImage MirrorBitmap(const QImage& source);

// One camera's frame pipeline: every fourth frame is shown mirrored and, when
// no decode runs, decoded (QR only) on a background thread.
class TWebScanPipeline : public QObject
{
    Q_OBJECT
public:
    // Runs on the decoding thread with the decoded, untrimmed text.
    using Lookup = std::function<QString(const QString& text)>;
    // Runs on the user-interface thread while the decoding thread waits;
    // gets the lookup's answer and the decoded text.
    using ResultStep = std::function<void(const QString& lookedUp, const QString& text)>;

    TWebScanPipeline(ICameraSource& camera, Lookup lookup, ResultStep result, QObject* parent = nullptr);
    // Waits for a running decode before the camera and bitmaps go away.
    ~TWebScanPipeline() override;

    bool ScanInProgress() const;

signals:
    // The mirrored frame to show.
    void frameShown(const QImage& mirrored);

private:
    struct Decoder;
    void NewVideoFrameEvent(const QImage& frame);
    void DecodeTask();

    ICameraSource& FCamera;
    Lookup FLookup;
    ResultStep FResult;
    std::unique_ptr<Decoder> FDecoder;
    int FFrameCount = 0;
    std::atomic<bool> FScanInProgress = false;
    QImage FBufferBitmap;
    QImage FScanBitmap; // read by the decoding thread while a decode runs
};
