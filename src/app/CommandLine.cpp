/*
 * Turns the argument list into a CommandLine value and carries out the actions that end without a
 * window. ParseCommandLine registers the program's options plus Qt's own and parses them. It then
 * checks in a fixed order: stray positional arguments, help, version, --demo, --dir,
 * --create-database and --copy-database. The first failure returns an Error result with its
 * message. RunCommandLineAction maps the value to output and an exit code, or to -1 to go on to
 * the window.
 */
#include "app/CommandLine.h"

#include "app/DatabaseCommands.h"

#include <QCommandLineParser>
#include <QTextStream>

#ifndef KERVALA_VERSION
// Fallback when the build passes no version, so --version prints "kervala 0".
#define KERVALA_VERSION "0"
#endif

namespace
{

const QString kProgram = QStringLiteral("kervala");

// Options QApplication takes for itself; the parser must not call them unknown.
void addQtOptions(QCommandLineParser& parser)
{
    // Registered only so that parse accepts them; an option with a value name takes the next
    // argument, so "-style fusion" does not leave "fusion" as a stray positional argument.
    const char* withValue[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                               "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                               "style",           "stylesheet",         "display",       "geometry"};
    const char* withoutValue[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        // Hidden, and helpText lists only the six options it is given, so none of these shows in
        // --help.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : withoutValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Written here rather than by QCommandLineParser, which needs an application
// object for its usage line.
QString helpText(const QList<QCommandLineOption>& options)
{
    QString text = QStringLiteral("Usage: kervala [options]\nKervala: the tool store of a machine shop.\n\n"
                                  "Options:\n");
    for (const QCommandLineOption& option : options) {
        QStringList names;
        // One-letter names get one dash, others two: {"h","help"} becomes "-h, --help".
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QStringLiteral(" <") + option.valueName() + QLatin1Char('>');
        // leftJustified pads to 30 characters but never cuts a longer text, so descriptions line
        // up only while the name column stays within 30.
        text += left.leftJustified(30) + QLatin1Char(' ') + option.description() + QLatin1Char('\n');
    }
    text += QStringLiteral(
        "\nThe program keeps kervala.mdb (the database), config/ (settings and lists) and Err.log\n"
        "in its own folder: the folder of the executable when it may write there, otherwise\n"
        "the per-user data folder (~/.local/share/kervala). --dir names another folder.\n"
        "A first start in a folder without kervala.mdb and config/ creates an empty store\n"
        "(with --demo N: N demo tools). Log in as admin / admin and change that password.\n");
    return text;
}

// Accepts whole numbers from 0 up, "0" included; "-3" or "ten" return false and leave tools as it
// was.
bool parseDemo(const QString& value, int& tools)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < 0)
        return false;
    tools = number;
    return true;
}

} // namespace

QStringList ArgumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    // Keeps argv[0], the program name, first, as QCommandLineParser::parse expects.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString VersionText()
{
    return kProgram + QLatin1Char(' ') + QStringLiteral(KERVALA_VERSION);
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Reads "-platform" or "-help" as long options, the single-dash form Qt's own options use;
    // otherwise "-help" would be read as the letters h, e, l, p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and exit."));
    const QCommandLineOption createOption(
        QStringLiteral("create-database"),
        QStringLiteral("Write a new database file at <path> and exit. It never overwrites an existing "
                       "file. \"postgresql:service=NAME\" (or any libpq connection string after "
                       "\"postgresql:\") makes the store on an empty server database instead."),
        QStringLiteral("path"));
    const QCommandLineOption copyOption(
        QStringLiteral("copy-database"),
        QStringLiteral("Copy the store at <from> to TO (a new file, or an empty server database as "
                       "\"postgresql:...\"), every table and row with its number, and exit."),
        QStringLiteral("from"));
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Add <count> demo tools and a dozen employees to the "
                                                       "database that --create-database or a first start "
                                                       "creates."),
                                        QStringLiteral("count"));
    const QCommandLineOption dirOption(QStringLiteral("dir"),
                                       QStringLiteral("Use <folder> as the program folder (kervala.mdb, "
                                                      "config/, Err.log)."),
                                       QStringLiteral("folder"));
    const QList<QCommandLineOption> options{helpOption, versionOption, createOption,
                                            copyOption, demoOption,    dirOption};
    parser.addOptions(options);
    addQtOptions(parser);

    CommandLine result;
    // Marks result as an Error with the program prefix and a hint, then returns a copy of it, so
    // each check can simply return fail(...).
    auto fail = [&result](const QString& text) {
        result.action = CommandLine::Action::Error;
        result.errorText = kProgram + QStringLiteral(": ") + text +
                           QStringLiteral("\nTry \"kervala --help\" for the options.");
        return result;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Only the copy's target stands without an option name.
    const QStringList positional = parser.positionalArguments();
    // With --copy-database FROM TO, TO is the one allowed positional argument. For example,
    // "--copy-database a.mdb b.mdb c" fails naming "c". Any positional argument without the copy
    // option fails, naming the first one.
    const int expectedPositional = parser.isSet(copyOption) ? 1 : 0;
    if (positional.size() > expectedPositional)
        return fail(QStringLiteral("unexpected argument \"") + positional.at(expectedPositional) +
                    QLatin1Char('"'));
    // Help and version come after the positional check but before every value check, so "--help
    // --demo x" shows help while a stray argument is still an error.
    if (parser.isSet(helpOption)) {
        result.action = CommandLine::Action::ShowHelp;
        result.helpText = helpText(options);
        return result;
    }
    if (parser.isSet(versionOption)) {
        result.action = CommandLine::Action::ShowVersion;
        return result;
    }
    if (parser.isSet(demoOption)) {
        if (!parseDemo(parser.value(demoOption), result.demoTools))
            return fail(QStringLiteral("--demo needs a number of tools, not \"") + parser.value(demoOption) +
                        QLatin1Char('"'));
        // demoGiven tells "--demo 0" apart from no --demo, since demoTools is 0 in both.
        result.demoGiven = true;
    }
    if (parser.isSet(dirOption)) {
        result.dir = parser.value(dirOption);
        if (result.dir.isEmpty())
            return fail(QStringLiteral("--dir needs a folder"));
    }
    // When both create and copy are given, this sets CreateDatabase first and the copy branch
    // below then returns the error.
    if (parser.isSet(createOption)) {
        result.action = CommandLine::Action::CreateDatabase;
        result.databasePath = parser.value(createOption);
        if (result.databasePath.isEmpty())
            return fail(QStringLiteral("--create-database needs a file path"));
    }
    if (parser.isSet(copyOption)) {
        if (parser.isSet(createOption))
            return fail(QStringLiteral("--create-database and --copy-database do not go together"));
        if (parser.isSet(demoOption))
            return fail(QStringLiteral("--demo does not go with --copy-database"));
        result.copyFrom = parser.value(copyOption);
        if (result.copyFrom.isEmpty() || positional.isEmpty() || positional.first().isEmpty())
            return fail(QStringLiteral("--copy-database needs the store to copy and where to copy it: "
                                       "--copy-database FROM TO"));
        result.copyTo = positional.first();
        result.action = CommandLine::Action::CopyDatabase;
    }
    return result;
}

int RunCommandLineAction(const CommandLine& commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::Run:
        // -1 tells the caller to go on to the main window; every other case ends here with an exit
        // code.
        return -1;
    case CommandLine::Action::ShowHelp:
        QTextStream(stdout) << commandLine.helpText;
        return 0;
    case CommandLine::Action::ShowVersion:
        QTextStream(stdout) << VersionText() << Qt::endl;
        return 0;
    case CommandLine::Action::Error:
        QTextStream(stderr) << commandLine.errorText << Qt::endl;
        return 2;
    case CommandLine::Action::CreateDatabase:
        // demoTools is 0 when --demo was not given.
        return RunCreateDatabase(commandLine.databasePath, commandLine.demoTools);
    case CommandLine::Action::CopyDatabase:
        return RunCopyDatabase(commandLine.copyFrom, commandLine.copyTo);
    }
    // Reached only for a value outside the enum.
    return 2;
}
