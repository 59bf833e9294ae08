/*
 * Tests the code dialog's webcam scanning with a fake camera that records what it is asked to do.
 * The fixture puts the fake in through recreateWith. Each test then drives the dialog's buttons
 * and camera menu and pushes frames through the fake. It checks the started devices, the menu, the
 * ActiveWebCam setting, the stored tool code and which widgets are visible. Decoding finishes
 * later than the frame is pushed, so the tests pump the event loop with WaitFor until the dialog
 * reports the pass done or the code changed.
 */
#include "CodeDialogFixture.h"
#include "QrImages.h"
#include "QtPrinters.h"

#include <QElapsedTimer>
#include <QMenu>

namespace
{

// Fake camera: it lists the given device names, records each name it was started with, and tracks
// whether it is running so tests can see stops.
class RecordingCamera : public ICameraSource
{
public:
    explicit RecordingCamera(QStringList names) : devices(std::move(names)) {}
    QStringList DeviceNames() const override { return devices; }
    // With failStart set, Start returns false without recording the name or marking the camera as
    // running.
    bool Start(const QString& deviceName) override
    {
        if (failStart)
            return false;
        started << deviceName;
        running = true;
        return true;
    }
    void Stop() override { running = false; }
    // The pipeline takes every fourth frame.
    void Show(const QImage& frame)
    {
        for (int i = 0; i < 4; ++i)
            emit frameArrived(frame);
    }

    QStringList devices;
    QStringList started;
    bool running = false;
    bool failStart = false;
};

// Polls the condition while processing events in 20 ms slices for at most 10 seconds. It returns
// the condition's final value so the caller's ASSERT fails on a timeout instead of hanging.
template <typename Condition> bool WaitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class CodeDialogWebCamTest : public CodeDialogTest
{
protected:
    // The reference is taken before the move, because the unique_ptr is empty afterwards and the
    // camera is then held by whatever recreateWith keeps.
    RecordingCamera& withCameras(const QStringList& names)
    {
        auto camera = std::make_unique<RecordingCamera>(names);
        RecordingCamera& ref = *camera;
        recreateWith(std::move(camera));
        return ref;
    }
    QString activeWebCam()
    {
        // The "-" default tells a missing key apart from one stored as an empty string.
        return ini().readString(QStringLiteral("WebScan"), QStringLiteral("ActiveWebCam"), "-");
    }
    // Each menu action becomes "objectName=text", with " [x]" when checked, so order, labels and
    // the checked item are compared in one list.
    QStringList items()
    {
        QStringList list;
        for (QAction* item : dialog->webCamMenu()->actions())
            list << item->objectName() + "=" + item->text() + (item->isChecked() ? " [x]" : "");
        return list;
    }
};

// The devices offered, the value stored before opening, the expected menu, and the value expected
// in the ini afterwards.
struct MenuCase {
    QStringList devices;
    const char* stored;
    QStringList items;
    const char* active;
};

TEST_F(CodeDialogWebCamTest, TheCameraMenuFollowsTheDevicesAndTheStoredChoice)
{
    // With no devices, the menu is empty and the stored value is cleared to "". One device gives
    // no menu but stores that device. The stored "cam b" matches "Cam B" regardless of case,
    // checks it and is kept as written. The unknown "Gone" falls back to the first device and
    // stores it.
    const MenuCase cases[] = {
        {{}, "Old", {}, ""},
        {{"Cam A"}, "", {}, "Cam A"},
        {{"Cam A", "Cam B"}, "cam b", {"mniWebCam0=Cam A", "mniWebCam1=Cam B [x]"}, "cam b"},
        {{"Cam A", "Cam B"}, "Gone", {"mniWebCam0=Cam A [x]", "mniWebCam1=Cam B"}, "Cam A"},
    };
    const int id = addTool(QStringLiteral("KV-1"), QStringLiteral("KV-1"));
    for (const MenuCase& c : cases) {
        withCameras(c.devices);
        ini().writeString(QStringLiteral("WebScan"), QStringLiteral("ActiveWebCam"), QLatin1String(c.stored));
        openOn(id);
        dialog->reject();
        openOn(id); // rebuilt, not added to
        EXPECT_EQ(items(), c.items) << c.stored;
        EXPECT_EQ(activeWebCam(), QLatin1String(c.active)) << c.stored;
        dialog->reject();
    }
}

TEST_F(CodeDialogWebCamTest, ChoosingACameraStopsTheRunningOneAndRemembersTheChoice)
{
    RecordingCamera& camera = withCameras({"Cam A", "R&D Cam"});
    openOn(addTool(QStringLiteral("KV-1"), QStringLiteral("KV-1")));
    d().btnWebScan->click();
    EXPECT_EQ(camera.started, QStringList{"Cam A"});
    // Picking the second device while Cam A runs must stop the camera and uncheck the scan button.
    dialog->webCamMenu()->actions().at(1)->trigger();
    EXPECT_FALSE(camera.running);
    EXPECT_FALSE(d().btnWebScan->isChecked());
    // The "&" is doubled in the action text so the menu shows it literally rather than as a
    // shortcut marker, while the ini keeps the device name unchanged.
    EXPECT_EQ(items(), (QStringList{"mniWebCam0=Cam A", "mniWebCam1=R&&D Cam [x]"}));
    EXPECT_EQ(activeWebCam(), QStringLiteral("R&D Cam"));
    // The restart must use the newly chosen device, not the one started first.
    d().btnWebScan->click();
    EXPECT_EQ(camera.started.last(), QStringLiteral("R&D Cam"));
}

TEST_F(CodeDialogWebCamTest, ADecodedCodeBecomesTheToolsCodeAndStopsTheCamera)
{
    RecordingCamera& camera = withCameras({"Cam A"});
    const int id = addTool(QStringLiteral("KV-2"), QStringLiteral("KV-2"));
    openOn(id);
    // Starting the webcam scan while the other scan is on switches that one off, along with its
    // activity indicator.
    d().btnProScan->click();
    d().btnWebScan->click();
    EXPECT_FALSE(d().btnProScan->isChecked());
    EXPECT_FALSE(d().actvtyndctr->animate());
    EXPECT_TRUE(camera.running);
    EXPECT_TRUE(d().imgWebScan->isVisible());
    EXPECT_FALSE(d().pbQRCode->isVisible());

    // The picture is shown mirrored.
    QImage frame = BlankFrame().convertToFormat(QImage::Format_RGB888);
    // One red corner pixel makes the frame asymmetric, so a mirrored picture can be told apart
    // from an unmirrored one.
    frame.setPixelColor(0, 0, Qt::red);
    camera.Show(frame);
    // A blank frame decodes to nothing, so once the pass ends the stored code must still be the
    // original.
    ASSERT_TRUE(WaitFor([&] { return !dialog->webScanInProgress(); }));
    EXPECT_EQ(d().imgWebScan->pixmap().toImage().convertToFormat(QImage::Format_RGB888),
              frame.mirrored(true, false));
    EXPECT_EQ(storedCode(id), QStringLiteral("KV-2"));

    // A readable code is stored, shown in the edit, stops the camera and brings the QR picture
    // back in place of the camera view.
    camera.Show(CodeImage(QStringLiteral("WEB 42")));
    ASSERT_TRUE(WaitFor([&] { return storedCode(id) == QStringLiteral("WEB 42"); }));
    EXPECT_EQ(d().edtQRCode->text(), QStringLiteral("WEB 42"));
    EXPECT_FALSE(camera.running);
    EXPECT_FALSE(d().btnWebScan->isChecked());
    EXPECT_FALSE(d().imgWebScan->isVisible());
    EXPECT_TRUE(d().pbQRCode->isVisible());
    EXPECT_EQ(shownCode(), QStringLiteral("WEB 42"));
}

TEST_F(CodeDialogWebCamTest, ADecodeThatCannotBeStoredLeavesTheCameraStoppedAndNoPicture)
{
    RecordingCamera& camera = withCameras({"Cam A"});
    const int id = addTool(QStringLiteral("KV-3"), QStringLiteral("KV-3"));
    openOn(id);
    // This trigger aborts any update of the QRCode column, so storing the decoded code fails.
    exec(QStringLiteral("CREATE TRIGGER no_codes BEFORE UPDATE OF QRCode ON tools_sklad "
                        "BEGIN SELECT RAISE(ABORT, 'codes are locked'); END"));
    d().btnWebScan->click();
    camera.Show(CodeImage(QStringLiteral("WEB 43")));
    // The failure is reported through a label dialog box, whose text ends with the database update
    // error message.
    ASSERT_TRUE(WaitFor([&] { return !labelDialogs.boxes.isEmpty(); }));
    EXPECT_TRUE(labelDialogs.boxes[0].endsWith(QStringLiteral("Не удалось обновить QRCode в базе данных.")));
    EXPECT_FALSE(camera.running);
    EXPECT_FALSE(d().imgWebScan->isVisible());
    EXPECT_FALSE(d().pbQRCode->isVisible());
    // After the failed store, both the camera view and the QR picture are hidden and the edit
    // keeps the old code.
    EXPECT_EQ(d().edtQRCode->text(), QStringLiteral("KV-3"));
}

TEST_F(CodeDialogWebCamTest, ADecodeFinishingAfterTheCameraWasSwitchedOffIsDropped)
{
    RecordingCamera& camera = withCameras({"Cam A"});
    const int id = addTool(QStringLiteral("KV-4"), QStringLiteral("OLD"));
    openOn(id);
    d().btnWebScan->click();
    camera.Show(CodeImage(QStringLiteral("LATE")));
    // The article is given before the decode's result reaches the window.
    d().btnCreate->click();
    ASSERT_TRUE(WaitFor([&] { return !dialog->webScanInProgress(); }));
    // KV-4 instead of OLD shows the create button stored the article. Not seeing LATE shows the
    // decode that finished later was discarded.
    EXPECT_EQ(storedCode(id), QStringLiteral("KV-4"));
    EXPECT_EQ(shownCode(), QStringLiteral("KV-4"));
}

TEST_F(CodeDialogWebCamTest, ACameraThatDoesNotStartGivesThePictureBack)
{
    RecordingCamera& camera = withCameras({"Cam A"});
    camera.failStart = true;
    openOn(addTool(QStringLiteral("KV-5"), QStringLiteral("KV-5")));
    // When Start fails, the button is unchecked again and the QR picture stays where the camera
    // view would have been.
    d().btnWebScan->click();
    EXPECT_FALSE(d().btnWebScan->isChecked());
    EXPECT_FALSE(d().imgWebScan->isVisible());
    EXPECT_TRUE(d().pbQRCode->isVisible());
}

TEST_F(CodeDialogWebCamTest, ClosingTheDialogStopsItsCamera)
{
    RecordingCamera& camera = withCameras({"Cam A"});
    openOn(addTool(QStringLiteral("KV-6"), QStringLiteral("KV-6")));
    d().btnWebScan->click();
    ASSERT_TRUE(camera.running);
    // Rejecting the dialog must stop the camera it started and reset the scan button.
    dialog->reject();
    EXPECT_FALSE(camera.running);
    EXPECT_FALSE(d().btnWebScan->isChecked());
}

} // namespace
