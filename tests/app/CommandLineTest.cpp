/*
 * Tests the command-line parser, its error exit code and help text, and the choice and first-time
 * setup of the program folder. parse puts a program name in front, and ParseCommandLine returns a
 * CommandLine holding the action and its values. The parameterised cases map each argument list to
 * action, database path, demo count and folder, and each rejected list must give Error. The folder
 * tests pass every input to ChooseProgramDir directly and run IsWritableDir and PrepareFirstStart
 * on temporary folders.
 */
#include "app/CommandLine.h"
#include "app/ProgramFolder.h"
#include "data/ConnectDatabase.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Action = CommandLine::Action;

namespace
{
CommandLine parse(QStringList arguments)
{
    // Real argument lists start with the program name, while each case lists only its options.
    arguments.prepend(QStringLiteral("kervala"));
    return ParseCommandLine(arguments);
}
} // namespace

// One expected parse; values that an action does not use stay empty or zero.
struct CommandLineCase {
    QStringList arguments;
    Action action;
    QString databasePath;
    int demoTools;
    QString dir;
};

class CommandLineCases : public testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineCases, ParsesIntoWhatTheProgramDoes)
{
    const CommandLineCase& c = GetParam();
    const CommandLine result = parse(c.arguments);
    // On a mismatch the parser's error text is printed to explain it.
    EXPECT_EQ(result.action, c.action) << result.errorText.toStdString();
    EXPECT_EQ(result.databasePath, c.databasePath);
    EXPECT_EQ(result.demoTools, c.demoTools);
    EXPECT_EQ(result.dir, c.dir);
}

// The last five cases are refused: an unknown option, a bare file name, a non-numeric or negative
// demo count, and --create-database without its path.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineCases,
    testing::Values(
        CommandLineCase{{}, Action::Run, {}, 0, {}},
        CommandLineCase{{"--dir", "/tmp/store"}, Action::Run, {}, 0, "/tmp/store"},
        CommandLineCase{{"--dir=/tmp/store", "--demo", "40"}, Action::Run, {}, 40, "/tmp/store"},
        CommandLineCase{
            {"--create-database", "/tmp/a.mdb", "--demo", "7"}, Action::CreateDatabase, "/tmp/a.mdb", 7, {}},
        CommandLineCase{{"--help"}, Action::ShowHelp, {}, 0, {}},
        CommandLineCase{{"-h"}, Action::ShowHelp, {}, 0, {}},
        CommandLineCase{{"--version"}, Action::ShowVersion, {}, 0, {}},
        CommandLineCase{{"-v"}, Action::ShowVersion, {}, 0, {}},
        // Qt's own options reach QApplication untouched.
        CommandLineCase{{"-platform", "offscreen", "-style", "fusion"}, Action::Run, {}, 0, {}},
        CommandLineCase{{"--frobnicate"}, Action::Error, {}, 0, {}},
        CommandLineCase{{"stray.mdb"}, Action::Error, {}, 0, {}},
        CommandLineCase{{"--demo", "many"}, Action::Error, {}, 0, {}},
        CommandLineCase{{"--demo", "-3"}, Action::Error, {}, 0, {}},
        CommandLineCase{{"--create-database"}, Action::Error, {}, 0, {}}));

TEST(CommandLineTest, ErrorsNameTheOptionAndExitWithTwo)
{
    // The error names the bad option and points to --help, and running an Error result returns
    // exit code 2.
    const CommandLine result = parse({QStringLiteral("--frobnicate")});
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("frobnicate"))) << result.errorText.toStdString();
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("--help")));
    EXPECT_EQ(RunCommandLineAction(result), 2);
}

TEST(CommandLineTest, CopyTakesTheSourceAndOneTarget)
{
    const CommandLine copy = parse({QStringLiteral("--copy-database"), QStringLiteral("/tmp/a.mdb"),
                                    QStringLiteral("postgresql:service=k")});
    EXPECT_EQ(copy.action, Action::CopyDatabase) << copy.errorText.toStdString();
    EXPECT_EQ(copy.copyFrom, QStringLiteral("/tmp/a.mdb"));
    EXPECT_EQ(copy.copyTo, QStringLiteral("postgresql:service=k"));
    // Copy takes exactly a source and one target and no other option: too few or too many paths,
    // --demo or --create-database all give Error.
    const QList<QStringList> wrong{
        {"--copy-database", "/tmp/a.mdb"},
        {"--copy-database", "/tmp/a.mdb", "b.mdb", "c.mdb"},
        {"--copy-database", "/tmp/a.mdb", "b.mdb", "--demo", "5"},
        {"--copy-database", "/tmp/a.mdb", "b.mdb", "--create-database", "c.mdb"},
    };
    for (const QStringList& arguments : wrong)
        EXPECT_EQ(parse(arguments).action, Action::Error) << arguments.join(QLatin1Char(' ')).toStdString();
    // A postgresql:service= target is kept as the database path unchanged.
    EXPECT_EQ(
        parse({QStringLiteral("--create-database"), QStringLiteral("postgresql:service=k")}).databasePath,
        QStringLiteral("postgresql:service=k"));
}

TEST(CommandLineTest, HelpDescribesEveryOptionAndTheFolders)
{
    const QString help = parse({QStringLiteral("--help")}).helpText;
    for (const char* text :
         {"--help", "--version", "--create-database <path>", "--copy-database <from>",
          "postgresql:service=NAME", "--demo <count>", "--dir <folder>", "~/.local/share/kervala"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(text))) << text;
    // Qt's own options such as -platform are passed through, not described.
    EXPECT_FALSE(help.contains(QStringLiteral("platform")));
}

TEST(ProgramFolderChoice, GivenFolderWinsThenTheWritableExecutableFolderThenThePerUserFolder)
{
    // A given folder wins whether or not the executable folder is writable; without one, a
    // writable executable folder is used, otherwise the per-user folder.
    EXPECT_EQ(ChooseProgramDir("/given", "/usr/bin", false, "/home/u/.local/share/kervala"), "/given");
    EXPECT_EQ(ChooseProgramDir("/given", "/opt/k", true, "/home/u/.local/share/kervala"), "/given");
    EXPECT_EQ(ChooseProgramDir({}, "/opt/k", true, "/home/u/.local/share/kervala"), "/opt/k");
    EXPECT_EQ(ChooseProgramDir({}, "/usr/bin", false, "/home/u/.local/share/kervala"),
              "/home/u/.local/share/kervala");
}

TEST(ProgramFolderChoice, WritableProbeLeavesNothingBehind)
{
    QTemporaryDir dir;
    EXPECT_TRUE(IsWritableDir(dir.path()));
    // The probe leaves the folder empty afterwards, and a folder that does not exist counts as not
    // writable.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(IsWritableDir(dir.filePath(QStringLiteral("missing"))));
    // The folder is made read-only; write permission is restored before any check so QTemporaryDir
    // can remove it, and the test skips when the change fails or root can still write.
    if (!QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner))
        GTEST_SKIP() << "cannot make a read-only folder";
    const bool writable = IsWritableDir(dir.path());
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (writable)
        GTEST_SKIP() << "running as root: every folder is writable";
    EXPECT_FALSE(writable);
}

TEST(ProgramFolderChoice, FirstStartCreatesTheStoreOnceAndKeepsWhatIsThere)
{
    QTemporaryDir root;
    const QString dir = root.filePath(QStringLiteral("share/kervala"));
    // An empty string means success; the database file is created even though the folder did not
    // exist yet.
    ASSERT_EQ(PrepareFirstStart(dir, 3), QString());
    const QString database = QDir(dir).filePath(kDatabaseFileName);
    ASSERT_TRUE(QFile::exists(database));
    const qint64 size = QFileInfo(database).size();

    // A second start leaves the store alone.
    EXPECT_EQ(PrepareFirstStart(dir, 0), QString());
    // The same size after a second call with another count shows the existing database was not
    // rewritten.
    EXPECT_EQ(QFileInfo(database).size(), size);

    // A folder that has settings but no database is not a first start: the
    // program's own search (SerchDataBasePath) takes over.
    const QString other = root.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/config")));
    EXPECT_EQ(PrepareFirstStart(other, 0), QString());
    EXPECT_FALSE(QFile::exists(QDir(other).filePath(kDatabaseFileName)));
}
