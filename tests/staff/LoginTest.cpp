/*
 * Drives the login form against a main window built on a generated database: each test types a
 * login and password, sets the remember box and presses enter. It then checks the current user,
 * the messages shown and the remembered entries in the ini file. SetUp builds the database and the
 * window before the form, and TearDown clears frmLogin before the form is destroyed.
 */
#include "../app/MainWindowFixture.h"
#include "QtPrinters.h"

#include "data/TUser.h"
#include "staff/FLogin.h"
#include "ui_FLogin.h"

#include <QTest>
#include <QTimer>

namespace
{

class LoginTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        createDatabase(20); // admin and a dozen employees, some with logins
        makeWindow();
        login = std::make_unique<TfrmLogin>(window.get());
        frmLogin = login.get();
    }
    void TearDown() override
    {
        // Cleared before the reset below, so frmLogin never points at a destroyed form.
        frmLogin = nullptr;
        login.reset();
        MainWindowTest::TearDown();
    }
    Ui::TfrmLogin& lui() { return *login->form(); }
    // Fills the three inputs as a user would and presses enter, so each call is one login attempt
    // whose outcome lands in CurrentUser and in dialogs.
    void enter(const QString& name, const QString& password, bool remember)
    {
        lui().cbbLogin->setEditText(name);
        lui().edtPassword->setText(password);
        lui().chkSaveLogPass->setChecked(remember);
        login->btnEnterClick();
    }
    QString remembered(const QString& name)
    {
        return ini().readString(QStringLiteral("LoginPassword"), name, QStringLiteral("<none>"));
    }

    std::unique_ptr<TfrmLogin> login;
};

TEST_F(LoginTest, ShortOrWrongCredentialsKeepNobodyLoggedIn)
{
    login->FormShow();
    enter(QStringLiteral("ad"), QStringLiteral("longpassword"), false);
    enter(QStringLiteral("admin"), QStringLiteral("wrong"), false);
    // Messages arrive in the order of the attempts: "ad" has two characters, below the minimum, so
    // it is rejected before any lookup, while "wrong" fails the lookup itself.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Логин и Пароль минимум 3 символа."),
                                            QStringLiteral("Неверный Логин или Пароль.")}));
    EXPECT_FALSE(CurrentUser->Valid());
}

TEST_F(LoginTest, AdministratorInCapitalsLogsInAndIsNeverRemembered)
{
    login->FormShow();
    // Spaces and capitals are dropped before the lookup; the remember choice is saved, yet no
    // password entry is written for admin.
    enter(QStringLiteral(" ADMIN "), QStringLiteral("admin"), true);
    ASSERT_TRUE(CurrentUser->Valid());
    EXPECT_EQ(CurrentUser->Login(), QStringLiteral("admin"));
    EXPECT_EQ(CurrentUser->FIO(), QStringLiteral("Администратор"));
    EXPECT_TRUE(ini().readBool(QStringLiteral("FLogin"), QStringLiteral("SaveLoginPassword"), false));
    EXPECT_EQ(remembered(QStringLiteral("admin")), QStringLiteral("<none>"));
}

TEST_F(LoginTest, RememberedLoginUsesItsDigestAndUncheckingForgetsIt)
{
    login->FormShow();
    enter(QStringLiteral("morozova"), QStringLiteral("sklad"), true);
    ASSERT_TRUE(CurrentUser->Valid());
    // The ini holds the digest of the password, not the password itself.
    EXPECT_EQ(remembered(QStringLiteral("morozova")), PasswordDigest(QStringLiteral("sklad")));

    // Showing the form again logs the current user out and reloads the single remembered login
    // together with its checkbox state.
    login->FormShow();
    EXPECT_FALSE(CurrentUser->Valid());
    EXPECT_EQ(lui().cbbLogin->count(), 1);
    EXPECT_TRUE(lui().chkSaveLogPass->isChecked());
    lui().cbbLogin->setEditText(QStringLiteral("MOROZOVA"));
    // Typing the remembered name in any case fills the password box with a placeholder, and
    // entering with it logs in through the stored digest.
    EXPECT_EQ(lui().edtPassword->text(), QStringLiteral("*****"));
    // Unchecking the box before entering erases the stored entry.
    lui().chkSaveLogPass->setChecked(false);
    login->btnEnterClick();
    ASSERT_TRUE(CurrentUser->Valid());
    EXPECT_EQ(CurrentUser->StatusId(), 1);
    EXPECT_EQ(remembered(QStringLiteral("morozova")), QStringLiteral("<none>"));
}

TEST(PasswordFilterTest, KeepsLettersDigitsAndAFewMarks)
{
    // The space, "!" and "@" are dropped and the comma becomes a dot, while letters, digits, "-"
    // and "_" stay.
    EXPECT_EQ(FilterPasswordText(QStringLiteral("Пароль 1,2-3_x!@")), QStringLiteral("Пароль1.2-3_x"));
}

TEST_F(LoginTest, LoginCommandOpensTheCatalogueOnTheStockPage)
{
    ui().pgcMain->setCurrentWidget(ui().tsUsers);
    named<QTabWidget>("pgcFastBtn")->setCurrentWidget(named<QWidget>("tsFastMeritel"));
    // The zero-delay timer fires from the event loop that runs while mniLoginClick waits on the
    // form, so the credentials are entered before that call returns.
    QTimer::singleShot(0, login.get(),
                       [this] { enter(QStringLiteral("admin"), QStringLiteral("admin"), false); });
    window->mniLoginClick();

    EXPECT_FALSE(ui().pnlMain->isHidden());
    EXPECT_EQ(window->statusText(0), QStringLiteral("Connected"));
    EXPECT_EQ(window->statusText(1), QStringLiteral("Администратор"));
    // Whatever pages were open before, a login switches to the stock page and the mill fast-button
    // page, and the 49 types in the combo match the size of Config's index map.
    EXPECT_EQ(ui().pgcMain->currentWidget(), ui().tsTools);
    EXPECT_EQ(ui().pgcTools->currentWidget(), ui().tsSklad);
    EXPECT_EQ(named<QTabWidget>("pgcFastBtn")->currentWidget(), named<QWidget>("tsFastMill"));
    EXPECT_EQ(named<QComboBox>("cbbTip")->count(), 49);
    EXPECT_EQ(Config->TipByItemIndex.size(), 49);
    EXPECT_TRUE(ui().mniSQLFileExecute->isVisible());

    // A second login that is cancelled leaves nobody logged in.
    QTimer::singleShot(0, login.get(), [this] { login->btnOtmenaClick(); });
    window->mniLoginClick();
    EXPECT_TRUE(ui().pnlMain->isHidden());
    EXPECT_EQ(window->statusText(1), QString());
    EXPECT_FALSE(CurrentUser->Valid());
}

} // namespace
