/*
 * Registers a factory for each of the six program dialogs, so each is built on first use with the
 * data module, settings, user and main window it needs. ForgetDialogs then resets every holder.
 * The factories capture dm, config and user by reference, so those objects must outlive any later
 * first use.
 */
#include "app/ProgramDialogs.h"

#include "app/FMain.h"
#include "scan/FQRCode.h"
#include "scan/WebScanPipeline.h"
#include "staff/FLogin.h"
#include "stock/FPeretochkaVozvrat.h"
#include "stock/FSkladPostuplenie.h"
#include "stock/FSkladVidacha.h"
#include "stock/FVidanoVozvrat.h"

void MakeDialogsWhenFirstUsed(Tdm1& dm, TConfig& config, TUser& user, TfrmMain* window)
{
    frmLogin.SetMake([&dm, &config, &user, window] { return new TfrmLogin(dm, config, user, window); });
    frmSkladVidacha.SetMake(
        [&dm, &config, &user, window] { return new TfrmSkladVidacha(dm, config, user, window); });
    frmVidanoVozvrat.SetMake(
        [&dm, &config, &user, window] { return new TfrmVidanoVozvrat(dm, config, user, window); });
    // This dialog's constructor takes no user, so its factory captures none.
    frmSkladPostuplenie.SetMake(
        [&dm, &config, window] { return new TfrmSkladPostuplenie(dm, config, window); });
    frmPeretochkaVozvrat.SetMake(
        [&dm, &config, &user, window] { return new TfrmPeretochkaVozvrat(dm, config, user, window); });
    frmQRCode.SetMake([&dm, &config, window] {
        auto* form = new TfrmQRCode(dm, config, CreateSystemCamera(), window);
        // Until it exists the code dialog waits for no scan.
        window->SetCodeScanWaiter(form);
        return form;
    });
}

void ForgetDialogs()
{
    frmLogin.Reset();
    frmSkladVidacha.Reset();
    frmVidanoVozvrat.Reset();
    frmSkladPostuplenie.Reset();
    frmPeretochkaVozvrat.Reset();
    frmQRCode.Reset();
}
