/*
 * Checks the program's dialog handles: after MakeDialogsWhenFirstUsed none exists until a handle
 * is used as a pointer. It is then made once, hidden, as a child of the window.
 */
#include "MainWindowFixture.h"

#include "app/ProgramDialogs.h"
#include "scan/FQRCode.h"
#include "staff/FLogin.h"
#include "stock/FPeretochkaVozvrat.h"
#include "stock/FSkladPostuplenie.h"
#include "stock/FSkladVidacha.h"
#include "stock/FVidanoVozvrat.h"

#include <QDialog>

namespace
{

class ProgramDialogsTest : public MainWindowTest
{
protected:
    // ForgetDialogs runs before the window goes, so no handle keeps pointing at dialogs from an
    // earlier test's window.
    void TearDown() override
    {
        ForgetDialogs();
        MainWindowTest::TearDown();
    }
};

TEST_F(ProgramDialogsTest, DialogsAreMadeOnFirstUseAsTheWindowsChildrenAndForgottenWithIt)
{
    makeWindow();
    const qsizetype dialogsBefore = window->findChildren<QDialog*>().size();
    MakeDialogsWhenFirstUsed(*dm1, *Config, *CurrentUser, window.get());
    EXPECT_EQ(window->findChildren<QDialog*>().size(), dialogsBefore);
    EXPECT_EQ(frmLogin.IfMade(), nullptr);
    EXPECT_EQ(frmQRCode.IfMade(), nullptr);

    // Converting each handle to a pointer makes its dialog, while IfMade only looks.
    const std::vector<QDialog*> made{
        frmLogin, frmSkladVidacha, frmVidanoVozvrat, frmSkladPostuplenie, frmPeretochkaVozvrat, frmQRCode};
    for (QDialog* dialog : made) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), window.get());
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(static_cast<TfrmLogin*>(frmLogin), made[0]); // made once
    EXPECT_EQ(window->findChildren<QDialog*>().size(), dialogsBefore + 6);

    // The window takes its dialogs with it; nothing is made again afterwards.
    closeWindow();
    // closeWindow destroyed the dialogs with their parent, so IfMade reports none.
    EXPECT_EQ(frmSkladPostuplenie.IfMade(), nullptr);
    ForgetDialogs();
    // After ForgetDialogs, a conversion gives null instead of making a new dialog.
    EXPECT_EQ(static_cast<TfrmQRCode*>(frmQRCode), nullptr);
    EXPECT_EQ(frmLogin.IfMade(), nullptr);
}

} // namespace
