/*
 * Shows and sets the QR code of the tool on the current row of fdqSkladByFilter. A code comes from
 * the article, from a scanner button kept checked until AcceptScannedCode is called, or from the
 * camera through TWebScanPipeline into WebScanReceived. Each path stores it with UpdateQRCodeInDB
 * first and only then updates the edit and the picture. FormShow runs on each show by the program
 * and FormClose runs through done; both stop scanning and clear the picture, so nothing carries
 * over between tools. Save writes the current picture as label files.
 */
#include "scan/FQRCode.h"

#include "ui_FQRCode.h"

#include "catalogue/ResourceIcon.h"
#include "core/Dialogs.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/Tdm1.h"
#include "scan/LabelFiles.h"
#include "scan/QRCodeImage.h"
#include "scan/ToolCode.h"

#include <QMenu>
#include <QShowEvent>

#include <exception>

LazyForm<TfrmQRCode> frmQRCode;

namespace
{
const QString kWebScan = QStringLiteral("WebScan");
const QString kActiveWebCam = QStringLiteral("ActiveWebCam");
const QString kWebCamItem = QStringLiteral("mniWebCam");
const int kIndicatorTop = 64;
const int kIndicatorHidden = -100;

// A proposed file name must not lead the save dialog into folders.
QString proposedFileName(const QString& article)
{
    // Example: "KV/05\A" is proposed as "KV_05_A".
    QString name = article;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}
} // namespace

TfrmQRCode::TfrmQRCode(Tdm1& dm, TConfig& config, std::unique_ptr<ICameraSource> camera, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmQRCode>()), FDm(dm), FConfig(config),
      FVideoImage(std::move(camera))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette white = ui->pnlMain->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui->pnlMain->setPalette(white);
    ui->pbQRCode->hide();
    ui->imgWebScan->hide();
    // The picture box paints through this hook, so pbQRCodePaint draws the code image.
    ui->pbQRCode->onPaint = [this](QPainter& painter) { pbQRCodePaint(painter); };

    const std::pair<QToolButton*, const char*> icons[] = {{ui->btnCreate, ":/buttons/code_article.svg"},
                                                          {ui->btnProScan, ":/buttons/scan.svg"},
                                                          {ui->btnMobScan, ":/buttons/phone.svg"},
                                                          {ui->btnWebScan, ":/buttons/webcam.svg"},
                                                          {ui->btnSave, ":/buttons/save_labels.svg"}};
    for (const auto& [button, icon] : icons) {
        button->setIcon(ResourceIcon(QLatin1String(icon)));
        // The button is copied into its own capture because a structured binding cannot be
        // captured in C++17. actBtnPressExecute tells the buttons apart by pointer.
        connect(button, &QToolButton::clicked, this, [this, button = button] { actBtnPressExecute(button); });
    }
    pmWebCam = new QMenu(this);
    pmWebCam->setObjectName(QStringLiteral("pmWebCam"));
    ui->btnWebScan->setMenu(pmWebCam);
    ui->btnWebScan->setPopupMode(QToolButton::MenuButtonPopup);
    // The indicator starts parked above the dialog, at y -100.
    Animation(false);
    InitWebScan();
}

void TfrmQRCode::InitWebScan()
{
    // Without a camera source there is no pipeline. The webcam menu then stays empty, and
    // StartWebScan only unchecks its button.
    if (!FVideoImage)
        return;
    // The decoded text itself becomes the code: no lookup on the decoding thread.
    FPipeline = std::make_unique<TWebScanPipeline>(
        *FVideoImage, nullptr, [this](const QString&, const QString& text) { WebScanReceived(text); });
    connect(FPipeline.get(), &TWebScanPipeline::frameShown, this, [this](const QImage& mirrored) {
        // Frames are shown only while the camera image is visible; StartWebScan turns it on and
        // StopWebScan turns it off.
        if (ui->imgWebScan->isVisible())
            ui->imgWebScan->setPixmap(QPixmap::fromImage(mirrored));
    });
}

TfrmQRCode::~TfrmQRCode()
{
    if (FVideoImage)
        FVideoImage->Stop();
}

void TfrmQRCode::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring a minimized window, do not reset
    // the form.
    if (!event->spontaneous())
        FormShow();
}

void TfrmQRCode::done(int result)
{
    // Accept, reject and the close button all end here, so every way out stops scanning and clears
    // the picture.
    FormClose();
    QDialog::done(result);
}

void TfrmQRCode::releaseScanButtons()
{
    ui->btnProScan->setChecked(false);
    ui->btnMobScan->setChecked(false);
    ui->btnWebScan->setChecked(false);
}

void TfrmQRCode::FormShow()
{
    releaseScanButtons();
    StopWebScan();
    Animation(false);
    ClearQRPic();
    BuildWebCamMenu();
    FToolId = 0;
    ui->edtArticle->clear();
    ui->edtQRCode->clear();

    TDbQuery& stock = FDm.fdqSkladByFilter;
    // The dialog needs a selected tool row. The reject is queued so it runs after the show has
    // finished, and it closes through done.
    if (!stock.active() || stock.isEmpty()) {
        FMsg = {QStringLiteral("Ошибка инициализации формы."), QStringLiteral("Form initialization error.")};
        LogError(QStringLiteral("{7E99A96D-6725-40C7-A8FD-DE646807A882}"), true, Msg(FMsg));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    try {
        FToolId = int(stock.asInteger(QStringLiteral("ToolId")));
        ui->edtArticle->setText(stock.asString(QStringLiteral("Article")));
        ui->edtQRCode->setText(stock.asString(QStringLiteral("QRCode")));
    } catch (const std::exception&) {
        LogError(QStringLiteral("{F55D53C3-3ED9-4A3B-9196-7A8690B27288}"), true);
        return;
    }
    if (ui->edtQRCode->text().isEmpty()) {
        // A tool without a code gets its article as code at once.
        if (!UpdateQRCodeInDB(ui->edtArticle->text()))
            return;
        // Reached only when the code was stored; otherwise the edit stays empty and no picture is
        // drawn.
        ui->edtQRCode->setText(ui->edtArticle->text());
    }
    UpdateQRPic(ui->edtQRCode->text());
}

void TfrmQRCode::FormClose()
{
    releaseScanButtons();
    StopWebScan();
    Animation(false);
    ClearQRPic();
    FToolId = 0;
    ui->edtArticle->clear();
    ui->edtQRCode->clear();
}

bool TfrmQRCode::UpdateQRCodeInDB(const QString& AQRCode)
{
    return ::UpdateQRCodeInDB(FDm, FToolId, AQRCode);
}

void TfrmQRCode::UpdateQRPic(const QString& AQRStr)
{
    // An empty code leaves the picture as it is.
    if (AQRStr.isEmpty())
        return;
    try {
        FQRCodeBitmap = EncodeQRCode(AQRStr);
    } catch (const std::exception&) {
        // A code that no QR code holds: no picture rather than the old one.
        ClearQRPic();
        FMsg = {QStringLiteral("Код не помещается в QR-код."),
                QStringLiteral("The code does not fit into a QR code.")};
        LogError(QStringLiteral("{5B087DF8-3FEB-4881-8FFE-486D2FE28D6D}"), true, Msg(FMsg));
        return;
    }
    ui->pbQRCode->show();
    ui->pbQRCode->update();
}

void TfrmQRCode::pbQRCodePaint(QPainter& painter)
{
    painter.fillRect(ui->pbQRCode->rect(), Qt::white);
    if (FQRCodeBitmap.isNull() || FQRCodeBitmap.width() == 0 || FQRCodeBitmap.height() == 0)
        return;
    // Drawn from the top-left corner at the size ScaledQRSize gives for this box and bitmap.
    const QSize size = ScaledQRSize(ui->pbQRCode->size(), FQRCodeBitmap.size());
    painter.drawImage(QRect(QPoint(0, 0), size), FQRCodeBitmap);
}

void TfrmQRCode::ClearQRPic()
{
    // Emptied rather than painted white, so that a blank square is never
    // saved as a label.
    FQRCodeBitmap = QImage();
    ui->pbQRCode->update();
    ui->pbQRCode->hide();
}

void TfrmQRCode::Animation(bool Activ)
{
    ui->actvtyndctr->setAnimate(Activ);
    // Shown at y 64; hidden by moving it above the dialog's top edge.
    ui->actvtyndctr->move(ui->actvtyndctr->x(), Activ ? kIndicatorTop : kIndicatorHidden);
}

void TfrmQRCode::showPicture()
{
    ui->pbQRCode->show();
}

void TfrmQRCode::actBtnPressExecute(QToolButton* button)
{
    if (button == ui->btnCreate) {
        releaseScanButtons();
        StopWebScan();
        Animation(false);
        showPicture();
        const QString article = ui->edtArticle->text();
        // An empty article changes nothing beyond stopping scans and showing the current picture.
        if (!article.isEmpty() && UpdateQRCodeInDB(article)) {
            ui->edtQRCode->setText(article);
            UpdateQRPic(article);
        }
    } else if (button == ui->btnProScan || button == ui->btnMobScan) {
        // The two scanner buttons exclude each other. A checked one stops the camera and shows the
        // turning indicator until a code arrives through AcceptScannedCode.
        if (button->isChecked()) {
            (button == ui->btnProScan ? ui->btnMobScan : ui->btnProScan)->setChecked(false);
            StopWebScan();
            Animation(true);
            ui->pbQRCode->hide();
        } else {
            Animation(false);
            showPicture();
        }
    } else if (button == ui->btnWebScan) {
        if (button->isChecked()) {
            ui->btnProScan->setChecked(false);
            ui->btnMobScan->setChecked(false);
            // StartWebScan unchecks this button itself when no camera starts.
            StartWebScan();
        } else {
            StopWebScan();
            Animation(false);
            showPicture();
        }
    } else if (button == ui->btnSave) {
        releaseScanButtons();
        StopWebScan();
        Animation(false);
        showPicture();
        SaveImages();
    }
}

QToolButton* TfrmQRCode::buttonOf(TScanSource source) const
{
    switch (source) {
    case TScanSource::ProScan:
        return ui->btnProScan;
    case TScanSource::MobScan:
        return ui->btnMobScan;
    case TScanSource::WebScan:
        // The camera has no waiting button, since its codes arrive through WebScanReceived.
        // IsWaitingForScan is therefore false for it, and AcceptScannedCode unchecks nothing.
        break;
    }
    return nullptr;
}

bool TfrmQRCode::IsWaitingForScan(TScanSource source) const
{
    const QToolButton* button = buttonOf(source);
    // A hidden dialog never waits, even with a button still checked.
    return isVisible() && button && button->isChecked();
}

bool TfrmQRCode::AcceptScannedCode(TScanSource source, const QString& text)
{
    // The code is stored first. On failure the edit, picture and button stay as they were, and
    // false is returned.
    if (!UpdateQRCodeInDB(text))
        return false;
    ui->edtQRCode->setText(text);
    Animation(false);
    UpdateQRPic(text);
    if (QToolButton* button = buttonOf(source))
        button->setChecked(false);
    return true;
}

void TfrmQRCode::BuildWebCamMenu()
{
    if (!FVideoImage)
        return;
    const QStringList names = FVideoImage->DeviceNames();
    // Only the camera items built here carry the mniWebCam name, so any other menu actions stay.
    for (QAction* item : pmWebCam->actions())
        if (item->objectName().contains(kWebCamItem)) {
            pmWebCam->removeAction(item);
            delete item;
        }
    IniFile& ini = *FConfig.Ini();
    const QString active = ini.readString(kWebScan, kActiveWebCam, QString());
    // With fewer than two cameras there is nothing to choose. The only name, or an empty one when
    // there is none, becomes the active camera, and the menu gets no camera items.
    if (names.size() < 2) {
        ini.writeString(kWebScan, kActiveWebCam, names.value(0));
        return;
    }
    bool anyChecked = false;
    for (int i = 0; i < names.size(); ++i) {
        // An & is doubled so the menu shows it rather than taking it as a shortcut marker; the
        // item's data keeps the plain name for the settings.
        auto* item = new QAction(QString(names[i]).replace(QLatin1Char('&'), QStringLiteral("&&")), pmWebCam);
        item->setObjectName(kWebCamItem + QString::number(i));
        item->setData(names[i]);
        item->setCheckable(true);
        item->setChecked(names[i].compare(active, Qt::CaseInsensitive) == 0);
        anyChecked = anyChecked || item->isChecked();
        connect(item, &QAction::triggered, this, [this, item] { actWebCamSelectExecute(item); });
        pmWebCam->addAction(item);
    }
    // A stored name that matches no camera gives way to the first camera, which is also saved.
    if (!anyChecked) {
        pmWebCam->actions().constFirst()->setChecked(true);
        ini.writeString(kWebScan, kActiveWebCam, names.constFirst());
    }
}

void TfrmQRCode::actWebCamSelectExecute(QAction* item)
{
    // Choosing only records the device: the running scan is stopped, and the next StartWebScan
    // opens the new one.
    StopWebScan();
    for (QAction* other : pmWebCam->actions())
        other->setChecked(false);
    item->setChecked(true);
    FConfig.Ini()->writeString(kWebScan, kActiveWebCam, item->data().toString());
}

void TfrmQRCode::StartWebScan()
{
    const QStringList names = FVideoImage ? FVideoImage->DeviceNames() : QStringList();
    bool started = false;
    if (!names.isEmpty()) {
        const QString active = FConfig.Ini()->readString(kWebScan, kActiveWebCam, QString());
        // Example: with cameras "Cam A" and "cam b" and "CAM B" stored, "cam b" starts. A stored
        // name that matches none starts "Cam A".
        QString device = names.constFirst();
        for (const QString& name : names)
            if (!active.isEmpty() && name.compare(active, Qt::CaseInsensitive) == 0)
                device = name;
        started = FVideoImage->Start(device);
    }
    // The camera shows its live image instead of the turning indicator.
    Animation(false);
    if (!started) {
        ui->btnWebScan->setChecked(false);
        StopWebScan();
        showPicture();
        return;
    }
    ui->pbQRCode->hide();
    ui->imgWebScan->clear();
    ui->imgWebScan->show();
}

void TfrmQRCode::StopWebScan()
{
    if (FVideoImage)
        FVideoImage->Stop();
    // The button is unchecked on every stop; WebScanReceived relies on this check.
    ui->btnWebScan->setChecked(false);
    ui->imgWebScan->clear();
    ui->imgWebScan->hide();
}

void TfrmQRCode::WebScanReceived(const QString& text)
{
    // A decode that finishes after the camera was switched off must not
    // overwrite a code given meanwhile.
    if (!ui->btnWebScan->isChecked())
        return;
    // Stopped before storing, so a later decode finds the button unchecked and is dropped.
    StopWebScan();
    if (UpdateQRCodeInDB(text)) {
        ui->edtQRCode->setText(text);
        UpdateQRPic(ui->edtQRCode->text());
    }
}

void TfrmQRCode::SaveImages()
{
    // After ClearQRPic, or after a code that did not fit, there is no bitmap to save.
    if (FQRCodeBitmap.isNull() || FQRCodeBitmap.width() == 0 || FQRCodeBitmap.height() == 0) {
        FMsg = {QStringLiteral("Нет изображения для сохранения."),
                QStringLiteral("There is no image to save.")};
        ShowMessage(Msg(FMsg));
        return;
    }
    const QString bmpFilter = QStringLiteral("Bitmap Image (*.bmp)");
    QString selectedFilter;
    const QString chosen =
        Dialogs().saveFileName(Msg(QStringLiteral("Сохранить QR-код"), QStringLiteral("Save QR Code")),
                               proposedFileName(ui->edtArticle->text()),
                               QStringLiteral("PNG Image (*.png);;") + bmpFilter, &selectedFilter);
    if (chosen.isEmpty())
        return;
    // Any filter other than the BMP one gives PNG.
    const TLabelFormat format = selectedFilter == bmpFilter ? TLabelFormat::Bmp : TLabelFormat::Png;
    IniFile& ini = *FConfig.Ini();
    // The file names come from the chosen path, the format and the label prefix in the settings.
    SaveLabelImages(FQRCodeBitmap, FToolId, ui->edtArticle->text(),
                    LabelFileNames(chosen, format, ReadLabelPrefix(ini)), format, ini);
}
