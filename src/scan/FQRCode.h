#pragma once

#include "core/LazyForm.h"
#include "core/Messages.h"
#include "scan/ScanSource.h"
#include "scan/WebScanPipeline.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QMenu;
class QPainter;
class QToolButton;
class TConfig;
class Tdm1;

namespace Ui
{
class TfrmQRCode;
}

// The code dialog: shows the code of the stock page's current tool as a QR
// code, replaces it by the article or by a scanned code, and saves the QR
// code and two Code 128 barcodes of the tool number as label images.
class TfrmQRCode : public QDialog, public ICodeScanWaiter
{
    Q_OBJECT
public:
    // camera may be null: the dialog then has no webcam.
    TfrmQRCode(Tdm1& dm, TConfig& config, std::unique_ptr<ICameraSource> camera = nullptr,
               QWidget* parent = nullptr);
    ~TfrmQRCode() override;

    QMenu* webCamMenu() const { return pmWebCam; }
    const QImage& qrCodeBitmap() const { return FQRCodeBitmap; }
    int toolId() const { return FToolId; }
    bool webScanInProgress() const { return FPipeline && FPipeline->ScanInProgress(); }

    // Stores the code for the shown tool; false when it was not stored.
    bool UpdateQRCodeInDB(const QString& AQRCode);
    // Draws the text as the QR code and shows it.
    void UpdateQRPic(const QString& AQRStr);
    // Starts or stops the waiting indicator.
    void Animation(bool Activ);

    bool IsWaitingForScan(TScanSource source) const override;
    bool AcceptScannedCode(TScanSource source, const QString& text) override;

    void FormShow();
    void actBtnPressExecute(QToolButton* button);
    void actWebCamSelectExecute(QAction* item);
    void WebScanReceived(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormClose();
    void pbQRCodePaint(QPainter& painter);
    void ClearQRPic();
    void BuildWebCamMenu();
    void StartWebScan();
    void InitWebScan();
    void StopWebScan();
    void SaveImages();
    void releaseScanButtons();
    void showPicture();
    QToolButton* buttonOf(TScanSource source) const;

    std::unique_ptr<Ui::TfrmQRCode> ui;
    Tdm1& FDm;
    TConfig& FConfig;
    QMenu* pmWebCam = nullptr;
    std::unique_ptr<ICameraSource> FVideoImage;
    // Declared after the camera, so it goes first and waits for its decode.
    std::unique_ptr<TWebScanPipeline> FPipeline;
    TMsg FMsg;
    int FToolId = 0;
    // One pixel per module, quiet zone included; null when there is none.
    QImage FQRCodeBitmap;
};

extern LazyForm<TfrmQRCode> frmQRCode; // made when first used
