#include "stock/FSkladVidacha.h"

#include "ui_FSkladVidacha.h"

TfrmSkladVidacha* frmSkladVidacha = nullptr;

TfrmSkladVidacha::TfrmSkladVidacha(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSkladVidacha>())
{
    ui->setupUi(this);
}

TfrmSkladVidacha::~TfrmSkladVidacha() = default;
