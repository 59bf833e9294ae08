// The system's cameras through Qt Multimedia.
#include "scan/WebScanPipeline.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace
{

class TSystemCamera : public ICameraSource
{
public:
    explicit TSystemCamera(QObject* parent) : ICameraSource(parent)
    {
        FSession.setVideoSink(&FSink);
        // The sink may report from a thread of the media back end; the
        // queued connection brings each frame to this object's thread.
        connect(&FSink, &QVideoSink::videoFrameChanged, this, &TSystemCamera::frameChanged,
                Qt::QueuedConnection);
    }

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
            FSession.setCamera(FCamera.get());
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
        FSession.setCamera(nullptr);
        FCamera.reset();
    }

private:
    void frameChanged(const QVideoFrame& frame)
    {
        if (FCamera && frame.isValid())
            emit frameArrived(frame.toImage());
    }

    QMediaCaptureSession FSession;
    QVideoSink FSink;
    std::unique_ptr<QCamera> FCamera;
};

} // namespace

std::unique_ptr<ICameraSource> CreateSystemCamera(QObject* parent)
{
    return std::make_unique<TSystemCamera>(parent);
}
