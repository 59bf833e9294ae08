#pragma once

#include <QDialog>

#include <memory>

namespace Ui
{
class TfrmQRCode;
}

class TfrmQRCode : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmQRCode(QWidget* parent = nullptr);
    ~TfrmQRCode() override;

private:
    std::unique_ptr<Ui::TfrmQRCode> ui;
};

extern TfrmQRCode* frmQRCode;
