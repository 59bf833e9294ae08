// The system's cameras through Qt Multimedia, in a module of their own so
// that the media libraries are loaded only when a camera is used.
#include "scan/CameraModule.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace
{

class TSystemCameraDevices : public ICameraDevices
{
public:
    explicit TSystemCameraDevices(FrameHandler onFrame) : FOnFrame(std::move(onFrame)) {}

    // The capture session loads the media back end (plugins, threads), so it
    // is made when a camera is first started, not with the devices.
    ~TSystemCameraDevices() override { Stop(); }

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
            // queued connection brings each frame to the receiver's thread,
            // and a frame still queued when the devices go is dropped with it.
            QObject::connect(
                FSink.get(), &QVideoSink::videoFrameChanged, &FReceiver,
                [this](const QVideoFrame& frame) { frameChanged(frame); }, Qt::QueuedConnection);
        }
        return *FSession;
    }

    void frameChanged(const QVideoFrame& frame)
    {
        if (FCamera && frame.isValid())
            FOnFrame(frame.toImage());
    }

    FrameHandler FOnFrame;
    QObject FReceiver;
    // Declared so that the camera goes before the session and the session before its sink.
    std::unique_ptr<QVideoSink> FSink;
    std::unique_ptr<QMediaCaptureSession> FSession;
    std::unique_ptr<QCamera> FCamera;
};

} // namespace

extern "C" Q_DECL_EXPORT ICameraDevices* KervalaCreateCameraDevices(ICameraDevices::FrameHandler onFrame)
{
    return new TSystemCameraDevices(std::move(onFrame));
}
