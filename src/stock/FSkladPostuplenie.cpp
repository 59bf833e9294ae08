#include "stock/FSkladPostuplenie.h"

#include "ui_FSkladPostuplenie.h"

TfrmSkladPostuplenie* frmSkladPostuplenie = nullptr;

TfrmSkladPostuplenie::TfrmSkladPostuplenie(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSkladPostuplenie>())
{
    ui->setupUi(this);
}

TfrmSkladPostuplenie::~TfrmSkladPostuplenie() = default;
