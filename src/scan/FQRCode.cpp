#include "scan/FQRCode.h"

#include "ui_FQRCode.h"

TfrmQRCode* frmQRCode = nullptr;

TfrmQRCode::TfrmQRCode(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmQRCode>())
{
    ui->setupUi(this);
}

TfrmQRCode::~TfrmQRCode() = default;
