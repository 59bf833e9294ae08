#pragma once

#include <QDialog>

#include <memory>

namespace Ui
{
class TfrmSkladPostuplenie;
}

class TfrmSkladPostuplenie : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSkladPostuplenie(QWidget* parent = nullptr);
    ~TfrmSkladPostuplenie() override;

private:
    std::unique_ptr<Ui::TfrmSkladPostuplenie> ui;
};

extern TfrmSkladPostuplenie* frmSkladPostuplenie;
