#pragma once

#include <QDialog>

#include <memory>

namespace Ui
{
class TfrmVidanoVozvrat;
}

class TfrmVidanoVozvrat : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVidanoVozvrat(QWidget* parent = nullptr);
    ~TfrmVidanoVozvrat() override;

private:
    std::unique_ptr<Ui::TfrmVidanoVozvrat> ui;
};

extern TfrmVidanoVozvrat* frmVidanoVozvrat;
