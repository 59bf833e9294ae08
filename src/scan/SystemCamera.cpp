// The system's cameras through Qt Multimedia.
#include "scan/WebScanPipeline.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace
{

class TSystemCamera : public ICameraSource
{
public:
    // The capture session loads the media back end (plugins, threads), so it
    // is made when a camera is first started, not with the window.
    using ICameraSource::ICameraSource;

    ~TSystemCamera() override { Stop(); }

    QStringList DeviceNames() const override
    {
        QStringList names;
        for (const QCameraDevice& device : QMediaDevices::videoInputs())
            names << device.description();
        return names;
    }

    bool Start(const QString& deviceName) override
    {
        Stop();
        for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
            if (device.description() != deviceName)
                continue;
            FCamera = std::make_unique<QCamera>(device);
            session().setCamera(FCamera.get());
            FCamera->start();
            if (FCamera->error() != QCamera::NoError) {
                Stop();
                return false;
            }
            return true;
        }
        return false;
    }

    void Stop() override
    {
        if (!FCamera)
            return;
        FCamera->stop();
        FSession->setCamera(nullptr);
        FCamera.reset();
    }

private:
    QMediaCaptureSession& session()
    {
        if (!FSession) {
            FSink = std::make_unique<QVideoSink>();
            FSession = std::make_unique<QMediaCaptureSession>();
            FSession->setVideoSink(FSink.get());
            // The sink may report from a thread of the media back end; the
            // queued connection brings each frame to this object's thread.
            connect(FSink.get(), &QVideoSink::videoFrameChanged, this, &TSystemCamera::frameChanged,
                    Qt::QueuedConnection);
        }
        return *FSession;
    }

    void frameChanged(const QVideoFrame& frame)
    {
        if (FCamera && frame.isValid())
            emit frameArrived(frame.toImage());
    }

    // Declared so that the camera goes before the session and the session before its sink.
    std::unique_ptr<QVideoSink> FSink;
    std::unique_ptr<QMediaCaptureSession> FSession;
    std::unique_ptr<QCamera> FCamera;
};

} // namespace

std::unique_ptr<ICameraSource> CreateSystemCamera(QObject* parent)
{
    return std::make_unique<TSystemCamera>(parent);
}
