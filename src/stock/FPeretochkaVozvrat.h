#pragma once

#include <QDialog>

#include <memory>

namespace Ui
{
class TfrmPeretochkaVozvrat;
}

class TfrmPeretochkaVozvrat : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPeretochkaVozvrat(QWidget* parent = nullptr);
    ~TfrmPeretochkaVozvrat() override;

private:
    std::unique_ptr<Ui::TfrmPeretochkaVozvrat> ui;
};

extern TfrmPeretochkaVozvrat* frmPeretochkaVozvrat;
