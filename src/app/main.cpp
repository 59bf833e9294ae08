#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/FMain.h"
#include "app/ProgramFolder.h"
#include "app/QtDialogs.h"
#include "app/QuitWhenShown.h"
#include "app/SearchIndexProgress.h"
#include "core/ProgramDir.h"
#include "core/TConfig.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "scan/FQRCode.h"
#include "scan/WebScanPipeline.h"
#include "staff/FLogin.h"
#include "staff/FUser.h"
#include "stock/FPeretochkaVozvrat.h"
#include "stock/FSkladPostuplenie.h"
#include "stock/FSkladVidacha.h"
#include "stock/FVidanoVozvrat.h"

#include <QApplication>
#include <QFont>
#include <QStandardPaths>
#include <QTextStream>

namespace
{

// The folder for kervala.mdb, config/ and Err.log; a first start in the
// per-user folder creates the store there. Returns false when that failed (reported on stderr).
bool settleProgramDir(const CommandLine& commandLine)
{
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString dir = ChooseProgramDir(commandLine.dir, exeDir,
                                         commandLine.dir.isEmpty() && IsWritableDir(exeDir), userDir);
    if (commandLine.dir.isEmpty() && dir != exeDir) {
        const QString error = PrepareFirstStart(dir, commandLine.demoTools);
        if (!error.isEmpty()) {
            QTextStream(stderr) << error << Qt::endl;
            return false;
        }
    }
    SetProgramDir(dir);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const CommandLine commandLine = ParseCommandLine(ArgumentsOf(argc, argv));
    if (commandLine.action != CommandLine::Action::Run) {
        // These need no display: they run without a window system.
        QCoreApplication app(argc, argv);
        return RunCommandLineAction(commandLine);
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kervala"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.kervala.Kervala"));
    if (!settleProgramDir(commandLine))
        return 1;

    ConfigureApplication();
    QtDialogs dialogs;
    SetDialogs(&dialogs);
    const SearchIndexProgressGuard searchIndexProgress;

    dm1 = new Tdm1();
    frmMain = new TfrmMain();
    frmLogin = new TfrmLogin(frmMain);
    frmUser = new TfrmUser(frmMain);
    frmSkladVidacha = new TfrmSkladVidacha(*dm1, *Config, *CurrentUser, frmMain);
    frmVidanoVozvrat = new TfrmVidanoVozvrat(*dm1, *Config, *CurrentUser, frmMain);
    frmSkladPostuplenie = new TfrmSkladPostuplenie(*dm1, *Config, frmMain);
    frmPeretochkaVozvrat = new TfrmPeretochkaVozvrat(*dm1, *Config, *CurrentUser, frmMain);
    frmQRCode = new TfrmQRCode(*dm1, *Config, CreateSystemCamera(), frmMain);
    frmMain->SetCodeScanWaiter(frmQRCode);
    QuitWhenShownIfAsked(frmMain);
    frmMain->showMaximized();
    const int result = app.exec();

    delete frmMain; // runs the window's teardown; the dialogs go with it
    frmMain = nullptr;
    SetDialogs(nullptr);
    return result;
}
