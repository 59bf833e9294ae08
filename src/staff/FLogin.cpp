#include "staff/FLogin.h"

#include "ui_FLogin.h"

TfrmLogin* frmLogin = nullptr;

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmLogin>())
{
    ui->setupUi(this);
}

TfrmLogin::~TfrmLogin() = default;
