#pragma once

#include <QString>
#include <QStringList>

// What the command line asks the program to do. Parsed before any
// application object exists, so that --help, --version, --create-database and
// mistakes in the options work without a display.
struct CommandLine {
    enum class Action {
        Run,            // open the main window
        CreateDatabase, // write a new database (file or server) and exit
        CopyDatabase,   // copy a store to a new file or an empty server database and exit
        ShowHelp,
        ShowVersion,
        Error, // unknown option or a bad value: message and exit code 2
    };

    Action action = Action::Run;
    QString databasePath; // --create-database: a file path or "postgresql:<connection>"
    QString copyFrom;     // --copy-database FROM TO
    QString copyTo;
    int demoTools = 0; // --demo
    bool demoGiven = false;
    QString dir;       // --dir
    QString errorText; // for Action::Error
    QString helpText;  // for Action::ShowHelp
};

// arguments as in argv, the program name first. Qt's own window-system
// options (-platform, -style ...) are accepted and left to the application.
CommandLine ParseCommandLine(const QStringList& arguments);

// argv as text (local 8-bit encoding, as Qt reads it).
QStringList ArgumentsOf(int argc, char* argv[]);

// The text --version prints.
QString VersionText();

// Carries out the actions that end before a window opens (help, version,
// errors, --create-database, --copy-database). Returns the exit code, or -1 when the program
// goes on to its window.
int RunCommandLineAction(const CommandLine& commandLine);
