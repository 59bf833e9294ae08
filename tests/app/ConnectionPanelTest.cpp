/*
 * Checks the connection info panel that ShowConnectionInfo builds in a main window's status bar.
 * The panel's label texts are collected in order and compared whole. A server database adds
 * server, database and compaction lines, and a plain file stops after the path.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "app/ConnectionInfoPanel.h"
#include "core/IniFile.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace
{

// Collects the text of every label inside the frame named pnlConnectInfo, in findChildren order.
// When no such frame exists the list is empty, so a missing panel fails the comparison instead of
// crashing.
QStringList panelTexts(QWidget& window)
{
    QStringList texts;
    auto* panel = window.findChild<QFrame*>(QStringLiteral("pnlConnectInfo"));
    if (panel)
        for (QLabel* label : panel->findChildren<QLabel*>())
            texts << label->text();
    return texts;
}

class ConnectionPanelTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // ShowConnectionInfo is handed window.statusBar(), so the bar has to be set before any
        // test calls it.
        window.setStatusBar(new QStatusBar(&window));
        window.resize(800, 600);
    }
    QMainWindow window;
    IniFile ini;
};

// On a server database the panel names the server and the database, and
// that compaction is the server's own business.
TEST_F(ConnectionPanelTest, AServerDatabaseIsNamedWithItsServer)
{
    ini.writeString(QStringLiteral("Connect"), QStringLiteral("DataBasePath"),
                    QStringLiteral("postgresql:service=kervala"));
    // Only this call passes the trailing false and the server/database text. The expected labels
    // show that store-server:5432/kervala is split at the slash into a Server line and a Database
    // line.
    ShowConnectionInfo(&window, window.statusBar(), ini, QStringLiteral("/opt/kervala/"), false,
                       QStringLiteral("store-server:5432/kervala"));
    EXPECT_EQ(panelTexts(window),
              (QStringList{QStringLiteral("Connected"), QStringLiteral("Folder: /opt/kervala/"),
                           QStringLiteral("DBPath: postgresql:service=kervala"),
                           QStringLiteral("Server: store-server:5432"), QStringLiteral("Database: kervala"),
                           QStringLiteral("Сжатие: выполняет сервер (autovacuum)")}));
}

TEST_F(ConnectionPanelTest, AFileNamesNoServer)
{
    ini.writeString(QStringLiteral("Connect"), QStringLiteral("DataBasePath"),
                    QStringLiteral("/srv/kervala.mdb"));
    // Called without the server arguments, the panel ends after the DBPath line.
    ShowConnectionInfo(&window, window.statusBar(), ini, QStringLiteral("/opt/kervala/"));
    EXPECT_EQ(panelTexts(window),
              (QStringList{QStringLiteral("Connected"), QStringLiteral("Folder: /opt/kervala/"),
                           QStringLiteral("DBPath: /srv/kervala.mdb")}));
}

} // namespace
