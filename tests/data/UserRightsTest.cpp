/*
 * Checks which parts of the program RightsFor opens to an employee. Each case inserts a sotrudniki
 * row, loads it into a TUser as a login does, and compares the six rights flags. The login admin
 * is administrator whatever its status, while every other login, even Admin, gets its rights from
 * UStatusId alone.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/UserRights.h"

namespace
{

class UserRightsTest : public OpenDatabaseTest
{
protected:
    // The employee as a login loads it.
    TUser user(const QString& login, int status)
    {
        // Reading the row back by lastInsertId gives SetUser the whole row, defaults included, not
        // just the three inserted columns.
        TDbQuery q(&connection);
        q.setSql(QStringLiteral("INSERT INTO sotrudniki (UFIO, ULogin, UStatusId, UShow) VALUES ('Тест', "
                                ":pLogin, :pStatus, TRUE)"));
        q.setString(QStringLiteral("pLogin"), login);
        q.setInteger(QStringLiteral("pStatus"), status);
        q.execSql();
        q.setSql(QStringLiteral("SELECT * FROM sotrudniki WHERE UserId=:pId"));
        q.setInteger(QStringLiteral("pId"), q.lastInsertId());
        q.open();
        TUser result;
        result.SetUser(&q);
        return result;
    }
};

TEST_F(UserRightsTest, TheAdministratorByLoginTheOthersByStatus)
{
    struct Case {
        const char* login;
        int status;
        bool admin, menus, movements, purchase, employeesMenu, manage;
    };
    // Status 1 opens everything but the administrator items, 2 opens only the grid menus, 0 opens
    // nothing, and the unlisted 7 opens all but employee management.
    const Case cases[] = {
        {"admin2", 1, false, true, true, true, true, true},
        {"tech", 2, false, true, false, false, false, false},
        {"oper", 0, false, false, false, false, false, false},
        {"odd", 7, false, true, true, true, true, false},
        {"Admin", 0, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        const UserRights r = RightsFor(user(QLatin1String(c.login), c.status));
        EXPECT_EQ(r.administratorItems, c.admin);
        EXPECT_EQ(r.gridMenus, c.menus);
        EXPECT_EQ(r.movements, c.movements);
        EXPECT_EQ(r.purchase, c.purchase);
        EXPECT_EQ(r.employeesMenu, c.employeesMenu);
        EXPECT_EQ(r.manageEmployees, c.manage);
    }

    TDbQuery q(&connection);
    // Setting the existing admin row to status 0 shows that the login alone makes the
    // administrator.
    q.setSql(QStringLiteral("UPDATE sotrudniki SET UStatusId=0 WHERE ULogin='admin'"));
    q.execSql();
    q.setSql(QStringLiteral("SELECT * FROM sotrudniki WHERE ULogin='admin'"));
    q.open();
    TUser admin;
    admin.SetUser(&q);
    EXPECT_TRUE(admin.IsAdministrator());
    const UserRights all = RightsFor(admin);
    EXPECT_TRUE(all.administratorItems && all.gridMenus && all.purchase && all.manageEmployees);

    EXPECT_FALSE(RightsFor(TUser()).gridMenus); // nobody logged in
}

} // namespace
