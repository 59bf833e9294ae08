#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "app/ApplicationSetup.h"
#include "app/QtTranslations.h"
#include "staff/FLogin.h"
#include "staff/FUser.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>

namespace
{

class ApplicationTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        InstallQtTranslations(1); // back to Qt's built-in texts
    }
    static QString yesText()
    {
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
        return box.button(QDialogButtonBox::Yes)->text();
    }
};

TEST_F(ApplicationTest, CaptionsAreTheProgramsOwnTexts)
{
    const QString name = QCoreApplication::applicationName();
    ConfigureApplication();
    EXPECT_FALSE(QGuiApplication::windowIcon().pixmap(32).isNull()); // read only when drawn
    // Qt adds an explicitly set display name to every caption; without one it
    // falls back to the application name and adds nothing.
    QCoreApplication::setApplicationName(QStringLiteral("Probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Probe"));
    QCoreApplication::setApplicationName(name);

    createDatabase();
    makeWindow();
    TfrmLogin login(*dm1, *Config, *CurrentUser, window.get());
    TfrmUser user(*dm1, *Config, *CurrentUser, window.get());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kervala - База Инструмента"));
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Авторизация"));
    EXPECT_EQ(user.windowTitle(), QStringLiteral("Добавить сотрудника"));
}

TEST_F(ApplicationTest, QtsOwnTextsFollowTheLanguage)
{
    makeWindow(); // language 0, Russian, in a fresh folder
    EXPECT_EQ(yesText(), QStringLiteral("&Да"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("В&ставить"));

    ini().writeInteger(QStringLiteral("Settings"), QStringLiteral("Language"), 1);
    restartWindow();
    EXPECT_EQ(Config->Lang(), 1);
    EXPECT_EQ(yesText(), QStringLiteral("&Yes"));
}

} // namespace
