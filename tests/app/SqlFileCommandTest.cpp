/*
 * Tests the SQL-file menu command in the main window. Each test writes a script, sets the dialog
 * answers, triggers the command through runCommand and then counts rows in tools_sklad.
 * ObservingDialogs sits between the command and the fixture's ScriptedDialogs. At every message
 * box it records whether the connection was exclusive and the progress dialog's maximum, so the
 * tests can see state in the middle of a run. The last test reopens the window on a prepared
 * database to check what happens at start-up.
 */
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "data/Compaction.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace
{

// Passes every box on to the scripted answers and notes, at that moment,
// whether the connection was exclusive and how far a progress bar went.
class ObservingDialogs final : public IDialogs
{
public:
    // Holds references to the fixture's window pointer and dm1 holder rather than copies of them,
    // so it sees what SetUp puts there later.
    ObservingDialogs(ScriptedDialogs& inner, QWidget*& window, const std::unique_ptr<Tdm1>& dm)
        : m_inner(inner), m_window(window), m_dm(dm)
    {
        // From here on, every box and file dialog the command raises passes through this object
        // until it is destroyed.
        SetDialogs(this);
    }
    // Puts the scripted dialogs back, so code running after the test reaches them directly.
    ~ObservingDialogs() override { SetDialogs(&m_inner); }

    // Records before forwarding, so the values show the state at the moment the box appears; the
    // maximum is -1 when there is no window or no progress dialog with that object name.
    bool showBox(BoxKind kind, const QString& text) override
    {
        // dm1 must exist by the time any box is shown, since it is dereferenced without a check.
        exclusive.push_back(m_dm->fdCon1.exclusive());
        const auto* progress =
            m_window ? m_window->findChild<QProgressDialog*>(QStringLiteral("dlgSQLFileProgress")) : nullptr;
        progressMaximum.push_back(progress ? progress->maximum() : -1);
        return m_inner.showBox(kind, text);
    }
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override
    {
        // Joins title, folder and filter into one string, so a test compares each file dialog as a
        // whole.
        fileDialogs << title + QStringLiteral(" | ") + dir + QStringLiteral(" | ") + filter;
        return m_inner.openFileName(title, dir, filter);
    }
    QString saveFileName(const QString& t, const QString& d, const QString& f, QString* s) override
    {
        return m_inner.saveFileName(t, d, f, s);
    }

    // One entry per box, in the order the boxes appear; progressMaximum runs parallel to it.
    std::vector<bool> exclusive;
    std::vector<int> progressMaximum;
    QStringList fileDialogs;

private:
    ScriptedDialogs& m_inner;
    QWidget*& m_window;
    const std::unique_ptr<Tdm1>& m_dm; // the test's, made after this
};

class SqlFileCommandTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        createDatabase();
        makeWindow();
        // observed reads the window through this pointer; left null, every progress lookup records
        // -1.
        windowWidget = window.get();
        ASSERT_TRUE(dm1->fdCon1.connected());
        // Drops the boxes raised during setup, so each test counts only the command's own boxes.
        dialogs.boxes.clear();
    }

    void writeScript(const QByteArray& script)
    {
        writeFile(QStringLiteral("script.sql"), script);
        // Queues the script as the next file dialog's answer; a test that skips this gets no file,
        // which the first test uses as a cancelled choice.
        dialogs.files = {path(QStringLiteral("script.sql"))};
    }

    // Runs the command; true when it ended on a fresh shared connection.
    bool runCommand()
    {
        // Taking the count first lets the comparison below prove a reconnect during the command,
        // not just the connection left by SetUp.
        const int opens = dm1->fdCon1.openCount();
        ui().mniSQLFileExecute->trigger();
        return dm1->fdCon1.connected() && !dm1->fdCon1.exclusive() && dm1->fdCon1.openCount() > opens;
    }

    int toolCount()
    {
        dm1->fdq1.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM tools_sklad"));
        dm1->fdq1.open();
        return int(dm1->fdq1.asInteger(QStringLiteral("N")));
    }

    QWidget* windowWidget = nullptr;
    // Declared after windowWidget so the reference it binds to already exists; it is built with
    // the fixture, before SetUp runs.
    ObservingDialogs observed{dialogs, windowWidget, dm1};
};

QByteArray insert(const char* article)
{
    // The article is pasted in unescaped, so callers pass only plain letters.
    return QByteArray("INSERT INTO tools_sklad (Article, TipId) VALUES ('") + article + "', 1)";
}

TEST_F(SqlFileCommandTest, CancelledFileChoiceStillReconnectsShared)
{
    // No file means no warning box, yet the command still ends on a new shared connection.
    EXPECT_TRUE(runCommand());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(observed.fileDialogs, QStringList{QStringLiteral("Select the SQL file | ") + ProgramDir() +
                                                QStringLiteral(" | SQL files (*.sql);;All files (*.*)")});
}

TEST_F(SqlFileCommandTest, WarningAnsweredNoRunsNothing)
{
    writeScript(insert("A"));
    // The one answer goes to the warning; a count of 0 shows that no statement ran.
    dialogs.answers = {false};
    EXPECT_TRUE(runCommand());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Warning);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(
        QStringLiteral("Внимание! При выполнении файла SQL могут быть затронуты любые данные.\r\n")));
    EXPECT_EQ(toolCount(), 0);
}

TEST_F(SqlFileCommandTest, ScriptRunsOnAnExclusiveConnectionAndEndsShared)
{
    // Three pieces separated by semicolons, the middle one naming a table that does not exist.
    writeScript(insert("A") + ";INSERT INTO nowhere VALUES (1);" + insert("C"));
    dialogs.answers = {true, true};
    EXPECT_TRUE(runCommand());
    // Two rows show that the run went on past the failing piece to the third insert.
    EXPECT_EQ(toolCount(), 2);
    ASSERT_EQ(dialogs.boxes.size(), 3u); // warning, failing piece, done
    // The warning comes while the connection is still shared; the error box and the done box come
    // while it is exclusive.
    EXPECT_EQ(observed.exclusive, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(dialogs.boxes[2].text, QStringLiteral("Инструкции SQL файла успешно выполнены."));
}

TEST_F(SqlFileCommandTest, LongScriptShowsItsProgress)
{
    QByteArray script;
    for (int i = 0; i < 400; ++i)
        script += insert("A") + ";\n";
    writeScript(script);
    EXPECT_TRUE(runCommand());
    EXPECT_EQ(toolCount(), 400);
    // Pieces: 400 statements and the empty one after the last semicolon.
    EXPECT_EQ(observed.progressMaximum, (std::vector<int>{-1, 401}));
}

TEST_F(SqlFileCommandTest, StartArchivesIdleToolsAfterCompacting)
{
    // Closing the window and deleting the program objects lets the next makeWindow go through
    // start-up again.
    closeWindow();
    deleteProgramObjects();
    Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    {
        // Scoped so this connection closes before the window opens the same database.
        TDbConnection c;
        c.open(path(QStringLiteral("kervala.mdb")), QString(), false);
        // This tool's last use lies well before the fixed clock set above.
        c.execDirect(QStringLiteral("INSERT INTO tools_sklad (Article, TipId, DateLastUse) VALUES ('Old', 1, "
                                    "'2025-01-01 08:00:00')"));
        c.execDirect(QStringLiteral("UPDATE service SET TDateTime=NULL"));
    }
    // Removing the marker and the backup makes start-up compact again; the backup's reappearance
    // checks that it did.
    QFile::remove(path(kCompactionMarkerName));
    QFile::remove(path(kBackupName));
    makeWindow();
    // The window was replaced, so observed must be given the new one.
    windowWidget = window.get();
    EXPECT_TRUE(QFileInfo::exists(path(kBackupName)));
    dm1->fdq1.setSql(QStringLiteral("SELECT Arhiv FROM tools_sklad WHERE Article='Old'"));
    dm1->fdq1.open();
    EXPECT_TRUE(dm1->fdq1.asBoolean(QStringLiteral("Arhiv")));
    EXPECT_TRUE(dialogs.boxes.empty());
}

} // namespace
