#include "staff/FUser.h"

#include "ui_FUser.h"

TfrmUser* frmUser = nullptr;

TfrmUser::TfrmUser(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmUser>())
{
    ui->setupUi(this);
}

TfrmUser::~TfrmUser() = default;
