#pragma once

#include <QDialog>

#include <memory>

namespace Ui
{
class TfrmSkladVidacha;
}

class TfrmSkladVidacha : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSkladVidacha(QWidget* parent = nullptr);
    ~TfrmSkladVidacha() override;

private:
    std::unique_ptr<Ui::TfrmSkladVidacha> ui;
};

extern TfrmSkladVidacha* frmSkladVidacha;
