#include "app/ApplicationSetup.h"
#include "app/FMain.h"
#include "app/QtDialogs.h"
#include "core/ProgramDir.h"
#include "core/TConfig.h"
#include "data/FirstInstall.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "scan/FQRCode.h"
#include "scan/WebScanPipeline.h"
#include "staff/FLogin.h"
#include "staff/FUser.h"
#include "stock/DemoHistory.h"
#include "stock/FPeretochkaVozvrat.h"
#include "stock/FSkladPostuplenie.h"
#include "stock/FSkladVidacha.h"
#include "stock/FVidanoVozvrat.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

namespace
{

// "--create-database PATH [--demo N]": writes a new database file and exits.
int createDatabase(const QString& path, const QString& demo)
{
    bool ok = true;
    const int demoTools = demo.isEmpty() ? 0 : demo.toInt(&ok);
    if (!ok || demoTools < 0) {
        QTextStream(stderr) << "--demo needs a number of tools, not \"" << demo << "\"" << Qt::endl;
        return 2;
    }
    // A demo store also gets a history of movements, so every page has rows.
    const QString error =
        demoTools > 0
            ? CreateDatabaseFile(path, demoTools,
                                 [demoTools](TDbConnection& con) { AddDemoHistory(con, demoTools); })
            : CreateDatabaseFile(path);
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Created " << path << Qt::endl;
    return 0;
}

bool wantsCommandLineOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--create-database") || arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Creating a database needs no display: it runs without a window system.
    std::unique_ptr<QCoreApplication> app(wantsCommandLineOnly(argc, argv) ? new QCoreApplication(argc, argv)
                                                                           : new QApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("Kervala"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kervala: the tool store of a machine shop"));
    parser.addHelpOption();
    const QCommandLineOption createOption(QStringLiteral("create-database"),
                                          QStringLiteral("Write a new database file and exit."),
                                          QStringLiteral("path"));
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("With --create-database: add this many demo tools."),
                                        QStringLiteral("count"));
    const QCommandLineOption dirOption(
        QStringLiteral("dir"),
        QStringLiteral("Use this folder as the program folder (config, Err.log, "
                       "kervala.mdb)."),
        QStringLiteral("folder"));
    parser.addOptions({createOption, demoOption, dirOption});
    parser.process(*app);

    if (parser.isSet(createOption))
        return createDatabase(parser.value(createOption), parser.value(demoOption));
    if (parser.isSet(dirOption))
        SetProgramDir(parser.value(dirOption));

    ConfigureApplication();
    QtDialogs dialogs;
    SetDialogs(&dialogs);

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
    frmMain->showMaximized();
    const int result = app->exec();

    delete frmMain; // runs the window's teardown; the dialogs go with it
    frmMain = nullptr;
    SetDialogs(nullptr);
    return result;
}
