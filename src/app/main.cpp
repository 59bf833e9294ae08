#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/FMain.h"
#include "app/ProgramDialogs.h"
#include "app/ProgramFolder.h"
#include "app/ProgramObjects.h"
#include "app/QtDialogs.h"
#include "app/QuitWhenShown.h"
#include "app/SearchIndexProgress.h"
#include "core/ProgramDir.h"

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

    ProgramObjects program;
    Tdm1& dm = program.dm1;
    TConfig& config = program.Config;
    TUser& user = program.CurrentUser;
    frmMain = new TfrmMain(dm, config, user);
    MakeDialogsWhenFirstUsed(dm, config, user, frmMain);
    QuitWhenShownIfAsked(frmMain);
    frmMain->showMaximized();
    const int result = app.exec();

    delete frmMain; // runs the window's teardown; the dialogs go with it, before what they use
    frmMain = nullptr;
    ForgetDialogs();
    SetDialogs(nullptr);
    return result;
}
