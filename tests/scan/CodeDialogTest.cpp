/*
 * Drives the QR code dialog against a real database and main window. Opening on the stock page's
 * current tool fills the article and code, storing the article as the code when there is none, and
 * draws a QR picture. Create replaces the code by the article, and a scanner button makes the
 * dialog wait until AcceptScannedCode stores a scan. Save writes QR and barcode label files.
 * Pictures are checked by decoding them with outside readers, and failures through recorded boxes
 * and Err.log.
 */
#include "CodeDialogFixture.h"
#include "QtPrinters.h"
#include "ScanDevices.h"

#include "app/ScanCommands.h"
#include "scan/FQRCode.h"
#include "scan/MyBarcodeGenerator.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QTimer>

namespace
{

TEST_F(CodeDialogTest, AToolWithoutCodeGetsItsArticleAtOnce)
{
    const int id = addTool(QStringLiteral("KV-01-000042"), QVariant());
    openOn(id);
    EXPECT_EQ(dialog->toolId(), id);
    EXPECT_EQ(d().edtArticle->text(), QStringLiteral("KV-01-000042"));
    EXPECT_EQ(d().edtQRCode->text(), QStringLiteral("KV-01-000042"));
    // The article is written to the database as soon as the dialog opens, with no question asked.
    EXPECT_EQ(storedCode(id), QStringLiteral("KV-01-000042"));
    EXPECT_TRUE(d().pbQRCode->isVisible());
    EXPECT_EQ(shownCode(), QStringLiteral("KV-01-000042"));
    EXPECT_TRUE(labelDialogs.boxes.isEmpty());
}

TEST_F(CodeDialogTest, AnExistingCodeIsShownAndCreateReplacesItByTheArticle)
{
    const int id = addTool(QStringLiteral("Фреза D10"), QStringLiteral("4600123"));
    openOn(id);
    EXPECT_EQ(d().edtQRCode->text(), QStringLiteral("4600123"));
    EXPECT_EQ(shownCode(), QStringLiteral("4600123"));
    d().btnCreate->click();
    EXPECT_EQ(storedCode(id), QStringLiteral("Фреза D10"));
    EXPECT_EQ(d().edtQRCode->text(), QStringLiteral("Фреза D10"));
    EXPECT_EQ(shownCode(), QStringLiteral("Фреза D10"));
}

TEST_F(CodeDialogTest, AToolWithoutCodeAndArticleShowsNothingAndHasNothingToSave)
{
    // An earlier opening leaves no picture behind.
    openOn(addTool(QStringLiteral("KV-1"), QStringLiteral("KV-1")));
    dialog->reject();
    const int id = addTool(QString(), QVariant());
    openOn(id);
    EXPECT_TRUE(d().edtArticle->text().isEmpty());
    EXPECT_TRUE(d().edtQRCode->text().isEmpty());
    EXPECT_TRUE(dialog->qrCodeBitmap().isNull());
    EXPECT_FALSE(d().pbQRCode->isVisible());
    // The code stays NULL, not an empty string.
    EXPECT_TRUE(storedCode(id).isNull());
    EXPECT_TRUE(labelDialogs.boxes.isEmpty());

    // With no picture, Save reports this and never opens the file prompt.
    d().btnSave->click();
    EXPECT_EQ(labelDialogs.boxes, QStringList{QStringLiteral("Нет изображения для сохранения.")});
    EXPECT_TRUE(labelDialogs.asked.isEmpty());
}

TEST_F(CodeDialogTest, WithoutACurrentToolTheDialogReportsAndCloses)
{
    // Closing the stock query leaves no current tool to open on.
    dm1->fdqSkladByFilter.close();
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    // The box begins with the error's identifier and a line break, and the same identifier goes to
    // the log.
    EXPECT_EQ(labelDialogs.boxes, QStringList{QStringLiteral("{7E99A96D-6725-40C7-A8FD-DE646807A882}\r\n"
                                                             "Ошибка инициализации формы.")});
    EXPECT_TRUE(errLog().contains(QLatin1String("{7E99A96D-6725-40C7-A8FD-DE646807A882}")));
}

// Each test runs once for the serial scanner and once for the phone.
class ScanSourceTest : public CodeDialogTest, public ::testing::WithParamInterface<TScanSource>
{
protected:
    QToolButton* button(TScanSource source)
    {
        return source == TScanSource::ProScan ? d().btnProScan : d().btnMobScan;
    }
    TScanSource other(TScanSource source)
    {
        return source == TScanSource::ProScan ? TScanSource::MobScan : TScanSource::ProScan;
    }
    // A new start of the program with the serial scanner and the phone attached.
    void restartWithScanners(const ScanDevices& devices)
    {
        // The dialog and its control pointers go before the window and program objects are torn
        // down.
        boxes.reset();
        dialog.reset();
        closeWindow();
        deleteProgramObjects();
        // The config is written before the program objects are created, so they read the scanner
        // settings.
        writeFile(QStringLiteral("config/config.ini"), devices.configIni());
        createProgramObjects();
        // The flag is set only around openWindow, so only this start opens the scan sources.
        SetScanSourcesAtStart(true);
        openWindow();
        SetScanSourcesAtStart(false);
        recreateWith(nullptr);
    }
};

TEST_P(ScanSourceTest, AScanReachesTheWaitingDialogAndEndsTheWaiting)
{
    const TScanSource source = GetParam();
    const int id = addTool(QStringLiteral("KV-02-000007"), QStringLiteral("OLD"));
    openOn(id);
    // Used through ICodeScanWaiter, the interface the main window hands scans to.
    ICodeScanWaiter& waiter = *dialog;
    EXPECT_FALSE(waiter.IsWaitingForScan(source));

    button(source)->click();
    // Pressing a button waits for that source alone, shows the indicator and hides the picture.
    EXPECT_TRUE(waiter.IsWaitingForScan(source));
    EXPECT_FALSE(waiter.IsWaitingForScan(other(source)));
    EXPECT_FALSE(waiter.IsWaitingForScan(TScanSource::WebScan));
    EXPECT_TRUE(waitingIndicatorShown());
    EXPECT_FALSE(d().pbQRCode->isVisible());

    // A stored scan returns true and ends the waiting: the button is released, the indicator stops
    // and leaves view, and the picture returns with the new code.
    EXPECT_TRUE(waiter.AcceptScannedCode(source, QStringLiteral("SCAN 4711")));
    EXPECT_EQ(storedCode(id), QStringLiteral("SCAN 4711"));
    EXPECT_EQ(d().edtQRCode->text(), QStringLiteral("SCAN 4711"));
    EXPECT_FALSE(button(source)->isChecked());
    EXPECT_FALSE(waiter.IsWaitingForScan(source));
    EXPECT_FALSE(d().actvtyndctr->animate());
    EXPECT_LT(d().actvtyndctr->y(), 0);
    EXPECT_TRUE(d().pbQRCode->isVisible());
    EXPECT_EQ(shownCode(), QStringLiteral("SCAN 4711"));
    EXPECT_TRUE(labelDialogs.boxes.isEmpty());
}

TEST_P(ScanSourceTest, AnotherButtonOrASecondPressEndsTheWaiting)
{
    const TScanSource source = GetParam();
    openOn(addTool(QStringLiteral("KV-3"), QStringLiteral("KV-3")));
    button(source)->click();
    // Pressing the other button releases the first and waits on the new source.
    button(other(source))->click();
    EXPECT_FALSE(button(source)->isChecked());
    EXPECT_TRUE(dialog->IsWaitingForScan(other(source)));
    // A second press on the checked button stops the waiting.
    button(other(source))->click();
    EXPECT_FALSE(dialog->IsWaitingForScan(other(source)));
    EXPECT_FALSE(d().actvtyndctr->animate());
    EXPECT_TRUE(d().pbQRCode->isVisible());

    button(source)->click();
    // Create also ends any waiting.
    d().btnCreate->click();
    EXPECT_FALSE(dialog->IsWaitingForScan(source));
    EXPECT_FALSE(d().actvtyndctr->animate());
}

TEST_P(ScanSourceTest, AScanThatCannotBeStoredIsReportedAndTheDialogKeepsWaiting)
{
    const TScanSource source = GetParam();
    const int id = addTool(QStringLiteral("KV-4"), QStringLiteral("KV-4"));
    openOn(id);
    // The trigger aborts every update of QRCode, so storing the scan fails.
    exec(QStringLiteral("CREATE TRIGGER no_codes BEFORE UPDATE OF QRCode ON tools_sklad "
                        "BEGIN SELECT RAISE(ABORT, 'codes are locked'); END"));
    button(source)->click();
    // On failure the code and edit box keep the old value, and the dialog keeps waiting so another
    // scan can be tried.
    EXPECT_FALSE(dialog->AcceptScannedCode(source, QStringLiteral("NEW")));
    ASSERT_EQ(labelDialogs.boxes.size(), 1);
    EXPECT_TRUE(labelDialogs.boxes[0].endsWith(QStringLiteral("Не удалось обновить QRCode в базе данных.")));
    EXPECT_TRUE(errLog().contains(QLatin1String("{A164E761-647A-4DFB-8514-C74CED09C3FF}")));
    EXPECT_EQ(storedCode(id), QStringLiteral("KV-4"));
    EXPECT_EQ(d().edtQRCode->text(), QStringLiteral("KV-4"));
    EXPECT_TRUE(dialog->IsWaitingForScan(source));
    EXPECT_TRUE(waitingIndicatorShown());
}

TEST_P(ScanSourceTest, ClosingEndsTheWaitingAndTheNextOpeningStartsClean)
{
    const TScanSource source = GetParam();
    const int id = addTool(QStringLiteral("KV-5"), QStringLiteral("KV-5"));
    openOn(id);
    button(source)->click();
    // Rejecting clears the tool id, the code box and the waiting state.
    dialog->reject();
    EXPECT_FALSE(dialog->IsWaitingForScan(source));
    EXPECT_FALSE(button(source)->isChecked());
    EXPECT_FALSE(d().actvtyndctr->animate());
    EXPECT_TRUE(d().edtQRCode->text().isEmpty());
    EXPECT_EQ(dialog->toolId(), 0);
    // A scan arriving after the close is not taken.
    EXPECT_FALSE(dialog->IsWaitingForScan(source));
    // Reopening shows the stored code and does not wait.
    openOn(id);
    EXPECT_FALSE(dialog->IsWaitingForScan(source));
    EXPECT_EQ(shownCode(), QStringLiteral("KV-5"));
}

TEST_P(ScanSourceTest, TheMainWindowsDispatchHandsTheScanToTheWaitingDialog)
{
    const TScanSource source = GetParam();
    // The row outlives the restart, as storedCode reads it afterwards.
    const int id = addTool(QStringLiteral("KV-10"), QStringLiteral("OLD"));
    ScanDevices devices;
    ASSERT_TRUE(devices.open());
    restartWithScanners(devices);
    // The window hands scans to the dialog only once it is registered; it is unregistered at the
    // end so it holds no pointer to the dialog TearDown destroys.
    window->SetCodeScanWaiter(dialog.get());
    openOn(id);
    const auto deliver = [&](const QString& text) {
        if (source == TScanSource::ProScan)
            ASSERT_TRUE(devices.serial(text));
        else
            ASSERT_EQ(devices.phone(text), 200);
    };
    deliver(QStringLiteral("NOT WAITING")); // dropped: no button down
    // The pause gives the dropped scan time to arrive, so the unchanged code proves it was dropped
    // and not merely late.
    pump(200);
    EXPECT_EQ(storedCode(id), QStringLiteral("OLD"));

    button(source)->click();
    deliver(QStringLiteral("NEW 10"));
    // Scans arrive through the event loop, so the test pumps until the stored code changes.
    EXPECT_TRUE(pumpUntil([&] { return storedCode(id) == QStringLiteral("NEW 10"); }));
    EXPECT_EQ(d().edtQRCode->text(), QStringLiteral("NEW 10"));
    EXPECT_FALSE(button(source)->isChecked());
    EXPECT_EQ(shownCode(), QStringLiteral("NEW 10"));
    // Only the phone's code shows in the stock grid at once.
    EXPECT_EQ(dm1->fdqSkladByFilter.asString(QStringLiteral("QRCode")),
              source == TScanSource::MobScan ? QStringLiteral("NEW 10") : QStringLiteral("OLD"));
    window->SetCodeScanWaiter(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sources, ScanSourceTest,
                         ::testing::Values(TScanSource::ProScan, TScanSource::MobScan), [](const auto& info) {
                             // Names the two runs Serial and Phone.
                             return std::string(info.param == TScanSource::ProScan ? "Serial" : "Phone");
                         });

TEST_F(CodeDialogTest, LabelsSavedFromTheWindowAreReadByOutsideDecoders)
{
    struct Tool {
        QString article;
        QVariant code;
    };
    const Tool tools[] = {{QStringLiteral("KV-01-000123"), QVariant()},
                          {QStringLiteral("Метчик М6х1"), QStringLiteral("4601234567890")},
                          {QStringLiteral("D10/Z4"), QStringLiteral("http://kervala.ru/t?id=7")}};
    for (const Tool& tool : tools) {
        const int id = addTool(tool.article, tool.code);
        const QString code = tool.code.isNull() ? tool.article : tool.code.toString();
        openOn(id);
        labelDialogs.asked.clear();
        // The chosen name has no extension; the files are written as that name plus _qr, _br and
        // _brt endings.
        labelDialogs.chosenFile = path(QStringLiteral("label%1").arg(id));
        d().btnSave->click();
        // The article is proposed as the name, without leading into folders.
        ASSERT_EQ(labelDialogs.asked.size(), 3);
        EXPECT_EQ(labelDialogs.asked[0], QStringLiteral("Сохранить QR-код"));
        EXPECT_EQ(labelDialogs.asked[1], QString(tool.article).replace(QLatin1Char('/'), QLatin1Char('_')));
        EXPECT_EQ(labelDialogs.asked[2], QStringLiteral("PNG Image (*.png);;Bitmap Image (*.bmp)"));

        const QString base = labelDialogs.chosenFile;
        const QImage qr(base + "_qr.png");
        // The QR file has the bitmap's size, so it is saved unscaled.
        EXPECT_EQ(qr.size(), dialog->qrCodeBitmap().size());
        EXPECT_EQ(ZbarRead(qr, 1), QStringLiteral("QR-Code:") + code);
        EXPECT_EQ(ReadWithZXing(qr, ZXing::BarcodeFormat::QRCode, 1).text, code);
        // The barcodes carry the tool number, not the code.
        const QString number =
            QString::number(id).size() % 2 ? "0" + QString::number(id) : QString::number(id);
        for (const char* ending : {"_br.png", "_brt.png"}) {
            const QImage bar(base + QLatin1String(ending));
            ASSERT_FALSE(bar.isNull()) << ending;
            EXPECT_EQ(ZbarRead(bar, 2), QStringLiteral("CODE-128:") + number) << ending;
        }
        dialog->reject();
    }
    // A fresh settings file: the defaults were only read, nothing written.
    EXPECT_FALSE(ini().valueExists(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeHeight")));
    EXPECT_TRUE(labelDialogs.boxes.isEmpty());
}

TEST_F(CodeDialogTest, BitmapFilesWithPrefixGoBesideTheChosenName)
{
    // With the prefix option, each kind's prefix goes before the chosen name in the same folder.
    ini().writeBool(QStringLiteral("QRBarCode"), QStringLiteral("QRBarPrefix"), true);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("labels")));
    const int id = addTool(QStringLiteral("A12"), QStringLiteral("A12"));
    openOn(id);
    labelDialogs.chosenFile = path(QStringLiteral("labels/A12"));
    labelDialogs.chosenFilter = QStringLiteral("Bitmap Image (*.bmp)");
    d().btnSave->click();
    const QStringList written = QDir(path(QStringLiteral("labels"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList{"br_A12.bmp", "brt_A12.bmp", "qr_A12.bmp"}));
    // The Bitmap filter writes real BMP data, as its header shows, and not just a .bmp name.
    EXPECT_EQ(QImageReader(path(QStringLiteral("labels/qr_A12.bmp"))).format(), QByteArray("bmp"));
    EXPECT_EQ(ZbarRead(QImage(path(QStringLiteral("labels/qr_A12.bmp"))), 1), QStringLiteral("QR-Code:A12"));
}

TEST_F(CodeDialogTest, ACodeTooLongForAQRCodeIsStoredButNotDrawn)
{
    const int id = addTool(QStringLiteral("KV-6"), QStringLiteral("KV-6"));
    openOn(id);
    // 3000 characters are more than a QR code holds.
    const QString huge(3000, QLatin1Char('x'));
    d().btnMobScan->click();
    EXPECT_TRUE(dialog->AcceptScannedCode(TScanSource::MobScan, huge));
    EXPECT_EQ(storedCode(id), huge);
    // The scan is still stored and returns true, but the bitmap is dropped and one box reports it.
    EXPECT_TRUE(dialog->qrCodeBitmap().isNull());
    ASSERT_EQ(labelDialogs.boxes.size(), 1);
    EXPECT_TRUE(labelDialogs.boxes[0].endsWith(QStringLiteral("Код не помещается в QR-код.")));
    // The old code's picture is not offered as the new one's label.
    d().btnSave->click();
    EXPECT_EQ(labelDialogs.boxes.last(), QStringLiteral("Нет изображения для сохранения."));
    EXPECT_TRUE(labelDialogs.asked.isEmpty());
}

TEST_F(CodeDialogTest, TheWebcamButtonWithoutACameraFallsBackToThePicture)
{
    openOn(addTool(QStringLiteral("KV-7"), QStringLiteral("KV-7")));
    // With no camera, the webcam button does not stay down, and it still ends the serial scanner's
    // waiting.
    d().btnProScan->click();
    d().btnWebScan->click();
    EXPECT_FALSE(d().btnWebScan->isChecked());
    EXPECT_FALSE(d().btnProScan->isChecked());
    EXPECT_FALSE(d().imgWebScan->isVisible());
    EXPECT_TRUE(d().pbQRCode->isVisible());
    // The camera menu has no entries, and no box is shown.
    EXPECT_TRUE(dialog->webCamMenu()->actions().isEmpty());
    EXPECT_TRUE(labelDialogs.boxes.isEmpty());
}

TEST_F(CodeDialogTest, ThePictureIsDrawnScaledIntoThePaintBox)
{
    openOn(addTool(QStringLiteral("KV-8"), QStringLiteral("KV-8")));
    const QImage shown = d().pbQRCode->grab().toImage();
    const int side = dialog->qrCodeBitmap().width(); // 29 modules for a short code
    ASSERT_EQ(side, 29);
    // 185 by 177: scaled by the height to 177 by 177, white beyond.
    const double module = 177.0 / side;
    EXPECT_EQ(shown.pixelColor(int(4.5 * module), int(4.5 * module)), Qt::black);
    EXPECT_EQ(shown.pixelColor(int(2 * module), int(2 * module)), Qt::white);
    // Column 180 lies past the 177-pixel picture, so it stays white.
    EXPECT_EQ(shown.pixelColor(180, 10), Qt::white);
}

TEST_F(CodeDialogTest, TheStockMenuItemOpensTheDialogOnTheCurrentTool)
{
    const int id = addTool(QStringLiteral("KV-9"), QStringLiteral("CODE-9"));
    stockRowOn(id);
    // The menu item's handler uses this dialog through the global pointer.
    frmQRCode = dialog.get();
    int shownTool = -1;
    QString shownText;
    // The timer fires once the dialog is open, records what it shows and rejects it, so trigger
    // can return.
    QTimer::singleShot(0, dialog.get(), [&] {
        shownTool = dialog->toolId();
        shownText = d().edtQRCode->text();
        dialog->reject();
    });
    ui().mniQRСode->trigger();
    EXPECT_EQ(shownTool, id);
    EXPECT_EQ(shownText, QStringLiteral("CODE-9"));
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
