// The system's cameras: the camera module, opened when the cameras are
// first listed or started.
#include "core/LogError.h"
#include "core/Messages.h"
#include "core/ProgramModules.h"
#include "scan/CameraModule.h"
#include "scan/WebScanPipeline.h"

#include <memory>

namespace
{

class TSystemCamera : public ICameraSource
{
public:
    using ICameraSource::ICameraSource;

    // Stops the devices before the member that owns them is destroyed.
    ~TSystemCamera() override { Stop(); }

    QStringList DeviceNames() const override
    {
        ICameraDevices* found = devices();
        return found ? found->DeviceNames() : QStringList();
    }

    bool Start(const QString& deviceName) override
    {
        ICameraDevices* found = devices();
        return found && found->Start(deviceName);
    }

    void Stop() override
    {
        // Uses the member directly, so stopping never loads the module.
        if (FDevices)
            FDevices->Stop();
    }

private:
    // Null without the module: no cameras, and the reason once in the log.
    ICameraDevices* devices() const
    {
        // FTried makes the load happen at most once: after a failure every call returns null
        // without retrying or logging again. The members are mutable because the const DeviceNames
        // also triggers the load.
        if (FDevices || FTried)
            return FDevices.get();
        FTried = true;
        QString reason;
        // The devices call back with each frame, which is re-emitted as frameArrived; the lambda
        // holds this, which is sound because this object owns the devices and they go with it.
        if (const auto create =
                ProgramModuleFunction<CameraModuleEntry>(kCameraModule, kCameraModuleEntry, &reason))
            FDevices.reset(create(
                [this](const QImage& frame) { emit const_cast<TSystemCamera*>(this)->frameArrived(frame); }));
        else
            LogError(QStringLiteral("{5E0C3A52-8D2B-4C5F-9A0E-3B7D61F2C4A8}"), false,
                     Msg(QStringLiteral("Не удалось загрузить модуль камер: ") + reason,
                         QStringLiteral("The camera module could not be loaded: ") + reason));
        return FDevices.get();
    }

    mutable std::unique_ptr<ICameraDevices> FDevices;
    mutable bool FTried = false;
};

} // namespace

std::unique_ptr<ICameraSource> CreateSystemCamera(QObject* parent)
{
    return std::make_unique<TSystemCamera>(parent);
}
