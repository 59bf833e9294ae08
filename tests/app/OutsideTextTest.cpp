/*
 * Checks that text coming from the database, settings or user is shown as written and never taken
 * as markup, in message boxes, the status bar and the connection panel. It also checks that an
 * overlong article is cut without splitting a character. A remembered login holding line breaks
 * must not add lines to config.ini. The fixture logs in through the real login dialog, driven by a
 * zero-delay timer from inside its modal loop.
 */
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "app/ConnectionInfoPanel.h"
#include "app/QtDialogs.h"
#include "catalogue/ToolRecord.h"
#include "staff/FLogin.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace
{

// Markup that would load a file while painting if it were taken as HTML.
const QString kMarkupName = QStringLiteral("<img src=\"/nonexistent/x.png\"><b>Иванов</b>");
// Holds an entity as well as tags: shown as plain text, &amp; stays as those five characters.
const QString kMarkupArticle = QStringLiteral("<i>GM-12</i>&amp;");
const QString kMarkupComment = QStringLiteral("<a href=\"file:///etc\">см.</a>");

// The cut keeps 100 UTF-16 units. 99 A plus the two-unit emoji makes 101 units, so the emoji is
// dropped whole and 99 A remain. 98 A plus the emoji is exactly 100, so the emoji stays and only B
// is lost.
TEST(ArticleCutTest, AnArticleIsCutAtACharacterBoundary)
{
    const QString emoji = QStringLiteral("🔧"); // two UTF-16 units
    FilterState s;
    s.article = QString(99, QLatin1Char('A')) + emoji + QStringLiteral("B");
    EXPECT_EQ(ToolRecordFrom(s).Article, QString(99, QLatin1Char('A')));
    s.article = QString(98, QLatin1Char('A')) + emoji + QStringLiteral("B");
    EXPECT_EQ(ToolRecordFrom(s).Article, QString(98, QLatin1Char('A')) + emoji);
}

class OutsideTextTest : public MainWindowTest
{
protected:
    // Every test here needs a connected database and an open window, so both are made before each
    // test.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        createDatabase();
        makeWindow();
    }

    // Values go in as bound parameters, so markup or line breaks are stored unchanged; the digest
    // matches the password that logIn types.
    void addEmployee(const QString& fio, const QString& login)
    {
        dm1->fdc1.setSql(
            QStringLiteral("INSERT INTO sotrudniki (UFIO, ULogin, UPasswordMD5, UStatusId, UShow) "
                           "VALUES (:pFio, :pLogin, :pMD5, 1, TRUE)"));
        dm1->fdc1.setString(QStringLiteral("pFio"), fio);
        dm1->fdc1.setString(QStringLiteral("pLogin"), login);
        dm1->fdc1.setString(QStringLiteral("pMD5"), PasswordDigest(QStringLiteral("secret")));
        dm1->fdc1.execSql();
    }

    void logIn(const QString& login, bool remember)
    {
        // The dialog lives on this stack frame. frmLogin is pointed at it so mniLoginClick uses
        // it, and is cleared afterwards because the dialog is destroyed on return.
        TfrmLogin dialog(*dm1, *Config, *CurrentUser, window.get());
        frmLogin = &dialog;
        // Runs once the dialog's modal loop starts, filling login, password and remember box and
        // pressing Enter. If the dialog is still open the login failed, and rejecting it ends the
        // loop so mniLoginClick returns.
        QTimer::singleShot(0, &dialog, [&] {
            const LoginBoxes boxes(dialog);
            boxes.cbbLogin->setEditText(login);
            boxes.edtPassword->setText(QStringLiteral("secret"));
            boxes.chkSaveLogPass->setChecked(remember);
            dialog.btnEnterClick();
            if (dialog.isVisible())
                dialog.reject();
        });
        window->mniLoginClick();
        frmLogin = nullptr;
    }
};

TEST_F(OutsideTextTest, MessageBoxesShowMarkupAsPlainText)
{
    const QString text =
        kMarkupName + QStringLiteral("\r\n") + kMarkupArticle + QStringLiteral("\r\n") + kMarkupComment;
    QtDialogs real;
    SetDialogs(&real);
    // Starts as RichText so that the check below fails if no visible box is ever found.
    Qt::TextFormat format = Qt::RichText;
    QString shown;
    // The real dialogs show a true QMessageBox. This zero-delay timer runs inside its modal loop,
    // reads its format and label text, paints it and accepts it so showBox returns.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                format = box->textFormat();
                if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                    shown = label->text();
                box->grab(); // painting must not try to load anything
                box->accept();
            }
        }
    });
    real.showBox(BoxKind::Information, text);
    SetDialogs(&dialogs);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, text);
}

// A name with tags is logged in and must show in the user panel as PlainText with its exact
// characters; grab forces a paint with that text in place.
TEST_F(OutsideTextTest, TheStatusBarShowsANameWithMarkupAsItStands)
{
    ASSERT_TRUE(dm1->fdCon1.connected());
    addEmployee(kMarkupName, QStringLiteral("ivanov"));
    logIn(QStringLiteral("ivanov"), false);
    ASSERT_TRUE(CurrentUser->Valid());
    auto* panel = window->findChild<QLabel*>(QStringLiteral("statBarPanel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel->text(), kMarkupName);
    window->grab();
}

// Calls ShowConnectionInfo directly with a path and folder holding tags and the read-only flag
// set, which adds the read-only line after the connection state.
TEST_F(OutsideTextTest, TheConnectionPanelShowsPathsAsPlainTextAndSaysWhenReadOnly)
{
    const QString odd = QStringLiteral("/srv/<b>Склад</b>/kervala.mdb");
    ini().writeString(QStringLiteral("Connect"), QStringLiteral("DataBasePath"), odd);
    // Only the path matters here, not the addresses recorded at start.
    ini().writeString(QStringLiteral("Connect"), QStringLiteral("LocalIPAddresses"), QString());
    ini().writeString(QStringLiteral("Connect"), QStringLiteral("LocalIP"), QString());
    const QString folder = QStringLiteral("/home/<i>u</i>/.local/share/kervala/");
    ShowConnectionInfo(window.get(), ui().statBar, ini(), folder, true);
    auto* panel = window->findChild<QFrame*>(QStringLiteral("pnlConnectInfo"));
    ASSERT_NE(panel, nullptr);
    QStringList texts;
    // Every label must be PlainText; a failing label's text is printed with the failure.
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        texts << label->text();
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Connected"),
                                  QStringLiteral("Только чтение: изменения не сохраняются"),
                                  QStringLiteral("Folder: ") + folder, QStringLiteral("DBPath: ") + odd}));
}

// The login holds CRLF and a Settings section line and is remembered. The file must not contain
// it, must still have one Settings section, and a fresh TConfig must read language 0.
TEST_F(OutsideTextTest, ARememberedLoginWithLineBreaksNeverReachesTheSettingsFile)
{
    const QString evil = QStringLiteral("evil\r\n[Settings]\r\nLanguage=1");
    addEmployee(QStringLiteral("Злоумышленник"), evil);
    logIn(evil, true);
    ASSERT_TRUE(CurrentUser->Valid());
    const QString file = readFile(QStringLiteral("config/config.ini"));
    EXPECT_FALSE(file.contains(QStringLiteral("evil"))) << file.toStdString();
    EXPECT_EQ(file.count(QStringLiteral("[Settings]")), 1);
    EXPECT_EQ(TConfig().Lang(), 0);
}

} // namespace
