#include "stock/FPeretochkaVozvrat.h"

#include "ui_FPeretochkaVozvrat.h"

TfrmPeretochkaVozvrat* frmPeretochkaVozvrat = nullptr;

TfrmPeretochkaVozvrat::TfrmPeretochkaVozvrat(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPeretochkaVozvrat>())
{
    ui->setupUi(this);
}

TfrmPeretochkaVozvrat::~TfrmPeretochkaVozvrat() = default;
