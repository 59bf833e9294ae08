#include "Fixtures.h"
#include "ModuleDirs.h"

#include "scan/MyMobScanServer.h"
#include "scan/ScanRequestHandler.h"
#include "scan/WebScanPipeline.h"

namespace
{

class NoLookup : public IScanRequestLookup
{
public:
    QString ToolInfoByCode(const QString&) override { return {}; }
    QString LocalIP() override { return {}; }
    int Lang() const override { return 0; }
};

// The camera and the phone server without their modules: the feature is
// simply unavailable, with the reason in the log and no box.
class ProgramModulesTest : public ProgramFolderTest
{
protected:
    QTemporaryDir emptyModules;
};

TEST_F(ProgramModulesTest, NoCameraModuleMeansNoCamerasAndALogLine)
{
    ModuleDirsForTest dirs({emptyModules.path()});
    const auto camera = CreateSystemCamera();
    EXPECT_TRUE(camera->DeviceNames().isEmpty());
    EXPECT_FALSE(camera->Start(QStringLiteral("any")));
    camera->Stop();
    const QString log = readFile(QStringLiteral("Err.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("libkervala_camera.so"))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("{5E0C3A52-8D2B-4C5F-9A0E-3B7D61F2C4A8}")), 1); // once, not per call
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ProgramModulesTest, ABrokenServerModuleFailsTheStartWithItsUsualReport)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("modules")));
    QFile broken(path(QStringLiteral("modules/libkervala_phoneserver.so")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a shared object");
    broken.close();

    ModuleDirsForTest dirs({path(QStringLiteral("modules"))});
    NoLookup lookup;
    TScanServer server(lookup);
    EXPECT_FALSE(server.Start(8081));
    EXPECT_FALSE(server.Activ());
    server.Stop();
    const QString log = readFile(QStringLiteral("Err.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("{71B8BA9A-BA8D-4ABE-94E2-86DD7653A0F7}"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("libkervala_phoneserver.so"))) << log.toStdString();
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The built camera module loads and answers: a machine without cameras
// lists none, an unknown device does not start, and nothing is logged.
TEST_F(ProgramModulesTest, TheBuiltCameraModuleLoads)
{
    const auto camera = CreateSystemCamera();
    const QStringList devices = camera->DeviceNames();
    EXPECT_FALSE(camera->Start(QStringLiteral("no such camera")));
    EXPECT_FALSE(devices.contains(QStringLiteral("no such camera")));
    EXPECT_EQ(readFile(QStringLiteral("Err.log")), QString());
}

} // namespace
