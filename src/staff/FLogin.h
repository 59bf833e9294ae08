#pragma once

#include "core/KeyedList.h"
#include "core/Messages.h"

#include <QDialog>

#include <memory>

namespace Ui
{
class TfrmLogin;
}

// The login dialog: checks a login and password against the employees and
// fills CurrentUser; remembers password digests of chosen logins.
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    ~TfrmLogin() override;

    Ui::TfrmLogin* form() const { return ui.get(); }

    void FormShow();
    void cbbLoginChange();
    void btnEnterClick();
    void btnOtmenaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormClose();
    void clearInputs();

    std::unique_ptr<Ui::TfrmLogin> ui;
    TMsg FMsg;
    QString FPasswordMD5;
    KeyedList FLogPass;
};

extern TfrmLogin* frmLogin;
