#pragma once

#include "core/KeyedList.h"
#include "core/LazyForm.h"
#include "core/Messages.h"

#include <QDialog>

#include <memory>

class TConfig;
class TUser;
class Tdm1;

namespace Ui
{
class TfrmLogin;
}

// The login dialog: checks a login and password against the employees and
// fills the current user; remembers password digests of chosen logins.
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    TfrmLogin(Tdm1& dm, TConfig& config, TUser& currentUser, QWidget* parent = nullptr);
    ~TfrmLogin() override;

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
    Tdm1& FDm;
    TConfig& FConfig;
    TUser& FUser;
    TMsg FMsg;
    QString FPasswordMD5;
    KeyedList FLogPass;
};

extern LazyForm<TfrmLogin> frmLogin; // made when first used
