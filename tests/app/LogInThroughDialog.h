#pragma once

#include "FoundWidgets.h"

#include "app/FMain.h"
#include "staff/FLogin.h"

#include <QTimer>

// Logs in as a user does: "Авторизоваться" shows the login dialog, which is
// filled in and entered once it is up.
inline void LogInThroughDialog(TfrmMain& window, TfrmLogin& login, const QString& name,
                               const QString& password)
{
    QTimer::singleShot(0, &login, [&login, name, password] {
        const LoginBoxes boxes(login);
        boxes.cbbLogin->setEditText(name);
        boxes.edtPassword->setText(password);
        login.btnEnterClick();
    });
    window.mniLoginClick();
}
