/*
 * Drives the main window's scan sources end to end: a phone's HTTP request, a serial line and
 * webcam frames carrying a code must select the tool with that code, or reach the code dialog when
 * one waits. ScanDevices provides the port and serial line that the written config.ini points at.
 * FakeCameras replaces the camera the window creates, and FakeWaiter stands for a dialog waiting
 * for a code. Each test writes a sentinel article with mark(), sends a scan, pumps events and
 * checks whether the article became tool 12's.
 */
#include "../scan/ScanDevices.h"
#include "LogInThroughDialog.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "app/ScanCommands.h"
#include "scan/ScanSource.h"
#include "scan/WebScanPipeline.h"
#include "staff/FLogin.h"
#include "ui_FLogin.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QDialog>
#include <QPainter>
#include <QTimer>

#include <atomic>
#include <thread>

namespace
{

// Camera source that lists fixed names, records which one started and lets a test push frames.
// asked counts DeviceNames calls and is mutable because that method is const.
class FakeCameras : public ICameraSource
{
public:
    QStringList DeviceNames() const override
    {
        ++asked;
        return names;
    }
    bool Start(const QString& name) override
    {
        started = name;
        return true;
    }
    void Stop() override { started.clear(); }
    void Feed(const QImage& frame) { emit frameArrived(frame); }
    QStringList names{QStringLiteral("Front"), QStringLiteral("USB Cam")};
    QString started;
    mutable int asked = 0;
};

// Claims only scans from waitingFor while waiting is set, logs each accepted one as the source's
// number, a colon and the text, then stops waiting.
class FakeWaiter : public ICodeScanWaiter
{
public:
    bool IsWaitingForScan(TScanSource source) const override { return waiting && source == waitingFor; }
    bool AcceptScannedCode(TScanSource source, const QString& text) override
    {
        accepted << QString::number(int(source)) + QLatin1Char(':') + text;
        waiting = false;
        return true;
    }
    bool waiting = false;
    TScanSource waitingFor = TScanSource::MobScan;
    QStringList accepted;
};

// Renders text as a QR code, drawing each set module as a 6×6 black square on white; a matrix 29
// modules wide gives an image 174 pixels wide.
QImage qrImage(const QString& text)
{
    const ZXing::BitMatrix m =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(text.toStdString(), 0, 0);
    QImage image(m.width() * 6, m.height() * 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.get(x, y))
                p.fillRect(x * 6, y * 6, 6, 6, Qt::black);
    return image;
}

class ScanWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        createDatabase(300);
        // The devices open first so that config.ini can carry their port and serial name. The
        // camera maker is installed before the window is made, so its sources get a FakeCameras
        // and camera gets set.
        ASSERT_TRUE(devices.open());
        port = devices.port;
        QDir().mkpath(path(QStringLiteral("config")));
        writeFile(QStringLiteral("config/config.ini"), devices.configIni());
        SetCameraMaker([this] {
            auto made = std::make_unique<FakeCameras>();
            camera = made.get();
            return made;
        });
        createProgramObjects();
        // Sources start on their own only for this window's opening; the flag is dropped again
        // right after it.
        SetScanSourcesAtStart(true);
        openWindow();
        SetScanSourcesAtStart(false);
        login = std::make_unique<TfrmLogin>(*dm1, *Config, *CurrentUser, window.get());
        frmLogin = login.get();
        logIn();
        window->SetCodeScanWaiter(&waiter);
        article12 = articleOf(12);
    }
    void TearDown() override
    {
        frmLogin = nullptr;
        login.reset();
        MainWindowTest::TearDown(); // the window closes its sources
        // Reset only after the window is gone, because the maker captures this fixture.
        SetCameraMaker(nullptr);
    }
    void logIn()
    {
        LogInThroughDialog(*window, *login, QStringLiteral("admin"), QStringLiteral("admin"));
        ASSERT_TRUE(CurrentUser->Valid());
    }
    QString articleOf(int toolId)
    {
        dm1->fdq1.setSql(QStringLiteral("SELECT Article FROM tools_sklad WHERE ToolId=:pToolId"));
        dm1->fdq1.setInteger(QStringLiteral("pToolId"), toolId);
        dm1->fdq1.open();
        return dm1->fdq1.asString(QStringLiteral("Article"));
    }
    QString article() const { return named<QComboBox>("cbbArticle")->currentText(); }
    // A sentinel article: a scan that selects a tool replaces it, and one that is ignored leaves
    // "MARK".
    void mark() { named<QComboBox>("cbbArticle")->setEditText(QStringLiteral("MARK")); }

    std::unique_ptr<TfrmLogin> login;
    FakeWaiter waiter;
    ScanDevices devices;
    FakeCameras* camera = nullptr; // the window's, made when its sources start
    int port = 0;
    QString article12;
};

TEST_F(ScanWindowTest, SourcesStartAfterTheConnectionAndReportWhereTheyListen)
{
    EXPECT_EQ(Get(port, "/who_server").status, 200);
    EXPECT_EQ(ini().readString(QStringLiteral("ProScan"), QStringLiteral("ComPortActiv"), QString()),
              QString::fromLocal8Bit(devices.name)); // written only once the port is open
    EXPECT_EQ(ini().readInteger(QStringLiteral("MobScan"), QStringLiteral("Port"), 0), port);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ScanWindowTest, APhoneScanAnswersAndSelectsTheToolWhenItsSwitchIsOn)
{
    // With the phone switch on, the request is answered and the code 0012 selects tool 12.
    ui().mniSerchMobScan->setChecked(true);
    mark();
    const HttpAnswer answer = Get(port, "/scan?qrcode=0012");
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.body.startsWith('"')) << answer.body.toStdString();
    ASSERT_TRUE(pumpUntil([&] { return article() == article12; })) << article().toStdString();
    EXPECT_GT(ui().gridModel()->rowCount(), 0);

    // Switch off: the phone still gets its answer, the catalogue stays.
    ui().mniSerchMobScan->setChecked(false);
    mark();
    EXPECT_EQ(Get(port, "/scan?qrcode=12").status, 200);
    // A fixed pump, since nothing should change here: the article must stay "MARK".
    pump(100);
    EXPECT_EQ(article(), QStringLiteral("MARK"));
}

TEST_F(ScanWindowTest, ASerialScanSelectsTheToolWhenItsSwitchIsOn)
{
    ui().mniSerchProScan->setChecked(true);
    mark();
    ASSERT_TRUE(devices.serial(QStringLiteral("12")));
    ASSERT_TRUE(pumpUntil([&] { return article() == article12; })) << article().toStdString();
}

TEST_F(ScanWindowTest, DispatchFollowsPageSwitchesAndOpenDialogs)
{
    ui().mniSerchProScan->setChecked(true);
    ui().mniSerchMobScan->setChecked(true);

    mark();
    // An unknown code clears the filters, so the article becomes empty and the full list shows.
    EXPECT_EQ(devices.phone(QStringLiteral("no such code")), 200);
    EXPECT_TRUE(pumpUntil([&] { return article().isEmpty(); })); // filters cleared, full list

    mark();
    EXPECT_EQ(devices.phone(QString()), 400); // an empty code reaches nobody
    pump(100);
    EXPECT_EQ(article(), QStringLiteral("MARK"));

    // With another page of pgcMain current, a serial scan selects nothing.
    ui().pgcMain->setCurrentWidget(ui().tsUsers);
    mark();
    ASSERT_TRUE(devices.serial(QStringLiteral("12")));
    pump(200);
    EXPECT_EQ(article(), QStringLiteral("MARK"));
    ui().pgcMain->setCurrentWidget(ui().tsTools);

    // Any other open dialog also keeps the scan from the catalogue.
    QDialog other(window.get());
    other.show();
    mark();
    ASSERT_TRUE(devices.serial(QStringLiteral("12")));
    pump(200);
    EXPECT_EQ(article(), QStringLiteral("MARK"));

    // The code dialog waiting for the phone takes the phone's text only.
    waiter.waiting = true;
    // The waiter waits for MobScan, so the serial code is not accepted; the phone's code is, and
    // it is logged as "1:A-1".
    ASSERT_TRUE(devices.serial(QStringLiteral("A-1")));
    pump(200);
    EXPECT_TRUE(waiter.accepted.isEmpty());
    EXPECT_EQ(devices.phone(QStringLiteral("A-1")), 200);
    EXPECT_TRUE(pumpUntil([&] { return !waiter.accepted.isEmpty(); }));
    EXPECT_EQ(waiter.accepted, QStringList{QStringLiteral("1:A-1")});
    other.hide();

    // With the dialog hidden and the waiter done, a serial scan selects the tool again.
    mark();
    ASSERT_TRUE(devices.serial(QStringLiteral("12")));
    EXPECT_TRUE(pumpUntil([&] { return article() == article12; })) << article().toStdString();
}

TEST_F(ScanWindowTest, WebcamMenuStartSelectAndAutoOff)
{
    ASSERT_NE(camera, nullptr); // made when the sources started
    // A lower-case camera name in the settings: the menu checks the matching camera and writes its
    // name back as the device spells it.
    ini().writeString(QStringLiteral("WebScan"), QStringLiteral("ActiveWebCam"), QStringLiteral("usb cam"));
    logIn(); // every login lists the cameras afresh, when the menu is next opened
    emit ui().mniSerchScan->aboutToShow();
    QAction* first = window->findChild<QAction*>(QStringLiteral("mniSerchWebCam0"));
    QAction* second = window->findChild<QAction*>(QStringLiteral("mniSerchWebCam1"));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(ini().readString(QStringLiteral("WebScan"), QStringLiteral("ActiveWebCam"), QString()),
              QStringLiteral("USB Cam"));

    // Unchecked first, so that the trigger turns the webcam item on and shows its button.
    ui().mniSerchWebScan->setChecked(false);
    ui().mniSerchWebScan->trigger();
    ASSERT_TRUE(ui().mniSerchWebScan->isChecked());
    EXPECT_FALSE(named<QToolButton>("btnSerchWebScan")->isHidden());
    named<QToolButton>("btnSerchWebScan")->click();
    EXPECT_EQ(camera->started, QStringLiteral("USB Cam"));
    QWidget* panel = window->findChild<QWidget*>(QStringLiteral("pnlWebScan"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isHidden());

    mark();
    // Frames go through the window's pipeline. Once the tool is selected, the window stops the
    // camera and hides the panel by itself.
    for (int i = 0; i < 4; ++i)
        camera->Feed(qrImage(QStringLiteral("12")));
    ASSERT_TRUE(pumpUntil([&] { return article() == article12; })) << article().toStdString();
    // Auto-off: camera stopped, button up, panel hidden.
    EXPECT_TRUE(camera->started.isEmpty());
    EXPECT_FALSE(named<QToolButton>("btnSerchWebScan")->isChecked());
    EXPECT_TRUE(panel->isHidden());

    // Switching the webcam item off hides the button.
    named<QToolButton>("btnSerchWebScan")->click();
    EXPECT_EQ(camera->started, QStringLiteral("USB Cam"));
    // Turning the item off while the camera runs also stops the camera.
    ui().mniSerchWebScan->trigger();
    EXPECT_TRUE(camera->started.isEmpty());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(named<QToolButton>("btnSerchWebScan")->isHidden());
}

TEST_F(ScanWindowTest, TheCamerasAreAskedForWhenTheScanMenuIsFirstOpened)
{
    ASSERT_NE(camera, nullptr);
    // The cameras are listed lazily: the login does not ask, and the first opening of the scan
    // menu asks once.
    EXPECT_EQ(camera->asked, 0); // the login in SetUp asked nothing
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("mniSerchWebCam0")), nullptr);

    emit ui().mniSerchScan->aboutToShow();
    EXPECT_EQ(camera->asked, 1);
    EXPECT_NE(window->findChild<QAction*>(QStringLiteral("mniSerchWebCam1")), nullptr);
    emit ui().mniSerchScan->aboutToShow();
    EXPECT_EQ(camera->asked, 1);

    // A new login asks again, so a camera plugged in meanwhile shows up.
    camera->names << QStringLiteral("Third");
    logIn();
    emit ui().mniSerchScan->aboutToShow();
    EXPECT_NE(window->findChild<QAction*>(QStringLiteral("mniSerchWebCam2")), nullptr);
}

TEST_F(ScanWindowTest, TheWindowClosesWhilePhonesKeepSending)
{
    ui().mniSerchMobScan->setChecked(true);
    std::atomic<bool> stop = false;
    std::atomic<int> answered = 0;
    std::vector<std::thread> phones;
    for (int i = 0; i < 8; ++i)
        phones.emplace_back([&, p = port] {
            while (!stop)
                if (Get(p, "/scan?qrcode=12").status == 200)
                    ++answered;
        });
    ASSERT_TRUE(pumpUntil([&] { return answered > 50; }));
    // Scans are queued for the window when it goes.
    frmLogin = nullptr;
    login.reset();
    closeWindow();
    pump(50);
    stop = true;
    for (std::thread& t : phones)
        t.join();
    EXPECT_EQ(Get(port, "/who_server").status, 0); // nobody listens any more
}

} // namespace
