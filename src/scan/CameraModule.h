#pragma once

#include <QImage>
#include <QStringList>

#include <functional>

// The system's cameras as the camera module offers them; plain C++ so that
// no Qt meta-object crosses into the module.
class ICameraDevices
{
public:
    // Called on the thread that made the devices, with each new frame.
    using FrameHandler = std::function<void(const QImage& frame)>;

    virtual ~ICameraDevices() = default;
    virtual QStringList DeviceNames() const = 0;
    // Starts the named device; false when it cannot be started.
    virtual bool Start(const QString& deviceName) = 0;
    virtual void Stop() = 0;
};

inline constexpr char kCameraModule[] = "kervala_camera";
inline constexpr char kCameraModuleEntry[] = "KervalaCreateCameraDevices";
using CameraModuleEntry = ICameraDevices* (*)(ICameraDevices::FrameHandler onFrame);
