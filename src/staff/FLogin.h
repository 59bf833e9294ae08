#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmLogin;
}

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    ~TfrmLogin() override;

private:
    std::unique_ptr<Ui::TfrmLogin> ui;
};

extern TfrmLogin* frmLogin;
