#include "stock/FVidanoVozvrat.h"

#include "ui_FVidanoVozvrat.h"

TfrmVidanoVozvrat* frmVidanoVozvrat = nullptr;

TfrmVidanoVozvrat::TfrmVidanoVozvrat(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmVidanoVozvrat>())
{
    ui->setupUi(this);
}

TfrmVidanoVozvrat::~TfrmVidanoVozvrat() = default;
