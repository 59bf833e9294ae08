/*
 * Checks which menu items, tool tabs and grid pop-up menus the main window shows after each kind
 * of user logs in. Every Rights case stores its user first, logs in through LogInThroughDialog
 * with the TfrmLogin made in SetUp, and compares visibility with the case's flags. It then
 * right-clicks the grid on each visible tab through GridMenuShown. The cases expect full rights
 * for the login "admin" at status 0, yet none for "Admin" or "operator" at the same status.
 */
#include "LogInThroughDialog.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "staff/FLogin.h"

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTimer>

namespace
{

// One parameter case: the user to store, then one expected visibility per group of items, where
// true means every item of the group shows.
struct Rights {
    const char* login;
    int status;
    bool adminItems; // "Выполнить SQL файл", "Все фильтры"
    bool addTool;    // "Добавить инструмент"
    bool movements; // "Поиск Scan", "Выдать", "Поступление", "QR-Код", both "Вернуть"
    bool regrindingAndWrittenOff;
    bool purchase;
    bool gridMenus;
};

// The pop-up menu a right click on the catalogue grid opens, if any.
QMenu* GridMenuShown(QTableView* grid)
{
    // A single-shot timer with zero interval fires on the next event-loop turn. If the slot opens
    // a menu in a nested loop, the probe runs there, records the popup and closes it, so the emit
    // can return.
    QMenu* shown = nullptr;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&shown] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown)
            shown->close();
    });
    probe.start(0);
    emit grid->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents(); // with no menu open the probe runs here
    return shown;
}

class RightsTest : public MainWindowTest, public ::testing::WithParamInterface<Rights>
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        createDatabase();
        makeWindow();
        // frmLogin points at the form owned here; TearDown clears it before destroying the form,
        // so the base teardown does not reach a deleted form.
        login = std::make_unique<TfrmLogin>(*dm1, *Config, *CurrentUser, window.get());
        frmLogin = login.get();
    }
    void TearDown() override
    {
        frmLogin = nullptr;
        login.reset();
        MainWindowTest::TearDown();
    }
    std::unique_ptr<TfrmLogin> login;
};

TEST_P(RightsTest, FollowTheLoginAndStatus)
{
    const Rights& r = GetParam();
    const QString name = QLatin1String(r.login);
    // The created database already holds the admin row, so only its status is set and its password
    // stays "admin".
    if (name == QLatin1String("admin")) {
        dm1->fdc1.setSql(QStringLiteral("UPDATE sotrudniki SET UStatusId=:pStatus WHERE ULogin='admin'"));
        dm1->fdc1.setInteger(QStringLiteral("pStatus"), r.status);
        dm1->fdc1.execSql();
    } else {
        // Any other login becomes a new shown employee whose password is "secret".
        dm1->fdc1.setSql(
            QStringLiteral("INSERT INTO sotrudniki (UFIO, ULogin, UPasswordMD5, UStatusId, UShow) VALUES "
                           "('Тест', :pLogin, :pMD5, :pStatus, TRUE)"));
        dm1->fdc1.setString(QStringLiteral("pLogin"), name);
        dm1->fdc1.setString(QStringLiteral("pMD5"), PasswordDigest(QStringLiteral("secret")));
        dm1->fdc1.setInteger(QStringLiteral("pStatus"), r.status);
        dm1->fdc1.execSql();
    }
    const QString password =
        name == QLatin1String("admin") ? QStringLiteral("admin") : QStringLiteral("secret");
    LogInThroughDialog(*window, *login, name, password);
    ASSERT_TRUE(CurrentUser->Valid());

    EXPECT_EQ(ui().mniSQLFileExecute->isVisible(), r.adminItems);
    EXPECT_EQ(ui().mniAllFilter->isVisible(), r.adminItems);
    EXPECT_EQ(ui().mniToolSkladAddDuplicat->isVisible(), r.addTool);
    for (QAction* item :
         {ui().mniSerchScan->menuAction(), ui().mniToolSkladVidat, ui().mniToolSkladPostuplenie,
          ui().mniQRСode, ui().mniVidanoVernut, ui().mniPeretochkaVernut})
        EXPECT_EQ(item->isVisible(), r.movements) << item->text().toStdString();
    EXPECT_EQ(ui().pgcTools->isTabVisible(ui().pgcTools->indexOf(ui().tsPeretochka)),
              r.regrindingAndWrittenOff);
    EXPECT_EQ(ui().pgcTools->isTabVisible(ui().pgcTools->indexOf(ui().tsSpisano)), r.regrindingAndWrittenOff);
    EXPECT_EQ(ui().pgcTools->isTabVisible(ui().pgcTools->indexOf(ui().tsZakupka)), r.purchase);

    const std::pair<QWidget*, QMenu*> pages[] = {{ui().tsSklad, ui().pmSklad},
                                                 {ui().tsVidano, ui().pmVidano},
                                                 {ui().tsPeretochka, ui().pmPeretochka},
                                                 {ui().tsSpisano, ui().pmSpisano},
                                                 {ui().tsZakupka, ui().pmZakupka}};
    for (const auto& [page, menu] : pages) {
        // A hidden tab is out of the user's reach, so its menu is not checked.
        if (!ui().pgcTools->isTabVisible(ui().pgcTools->indexOf(page)))
            continue;
        ui().pgcTools->setCurrentWidget(page);
        // All tabs share the one grid; with gridMenus false the right click must open no menu, so
        // the result is null.
        EXPECT_EQ(GridMenuShown(ui().dbgrdhTools), r.gridMenus ? menu : nullptr)
            << page->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Users, RightsTest,
                         ::testing::Values(Rights{"admin", 0, true, true, true, true, true, true},
                                           Rights{"storekeeper", 1, false, true, true, true, true, true},
                                           Rights{"technologist", 2, false, true, false, true, false, true},
                                           Rights{"operator", 0, false, false, false, false, false, false},
                                           Rights{"unknown", 7, false, true, true, true, true, true},
                                           Rights{"Admin", 0, false, false, false, false, false, false}));

} // namespace
