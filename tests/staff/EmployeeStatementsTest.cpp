/*
 * Exercises the employee SQL helpers against the database opened by the OpenDatabaseTest fixture:
 * login lookup, insert, update, password change, delete, the employee search and the issued-tools
 * listing. employee() builds fixed field values around a name, a login and a password. found()
 * runs the search and returns the UFIO column in query order. Two queries share the connection:
 * command for writes and query for reads.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/TUser.h"
#include "staff/EmployeeStatements.h"

namespace
{

class EmployeeStatementsTest : public OpenDatabaseTest
{
protected:
    // Every employee gets the same tab number, position, workplace and operator status, so tests
    // differ only by name and credentials.
    EmployeeValues employee(const QString& fio, const QString& login, const QString& password) const
    {
        EmployeeValues v;
        v.fio = fio;
        v.tabNomer = QStringLiteral("77");
        v.position = QStringLiteral("Токарь");
        v.workPlace = QStringLiteral("Цех 2");
        v.statusId = int(UserStatus::Operator);
        v.status = QStringLiteral("Оператор");
        v.login = login;
        v.password = password;
        return v;
    }

    // The search's names, in its order.
    QStringList found(const QString& text, bool administrator)
    {
        TDbQuery q(&connection);
        OpenEmployeeSearch(q, text, administrator);
        QStringList names;
        // Rows are read in the order the search returns them, so comparisons also check the
        // sorting.
        for (; !q.eof(); q.next())
            names << q.asString(QStringLiteral("UFIO"));
        return names;
    }

    TDbQuery command{&connection};
    TDbQuery query{&connection};
};

TEST_F(EmployeeStatementsTest, LoginOwnerFindsAnotherEmployeeWithTheLogin)
{
    // With no id excluded, LoginOwner returns the id of the row holding the login. Excluding that
    // row's own id gives nullopt, and excluding any other id still gives the owner.
    const std::optional<qint64> admin = LoginOwner(query, QStringLiteral("admin"), std::nullopt);
    ASSERT_TRUE(admin.has_value());
    EXPECT_EQ(LoginOwner(query, QStringLiteral("admin"), *admin + 1), admin);
    EXPECT_EQ(LoginOwner(query, QStringLiteral("admin"), *admin), std::nullopt); // the employee itself
    EXPECT_EQ(LoginOwner(query, QStringLiteral("nobody"), std::nullopt), std::nullopt);
    // The helper leaves the query closed.
    EXPECT_FALSE(query.active());
}

TEST_F(EmployeeStatementsTest, SavedEmployeeLogsInWithItsPasswordOnly)
{
    const qint64 id = InsertEmployee(
        command, employee(QStringLiteral("Петров П."), QStringLiteral("petrov"), QStringLiteral("pass1")));
    ASSERT_GT(id, 0);
    // The login row is matched on the login and the digest of the password, so a wrong password
    // gives an empty result.
    OpenLoginRow(query, QStringLiteral("petrov"), PasswordDigest(QStringLiteral("pass1")));
    ASSERT_FALSE(query.isEmpty());
    EXPECT_EQ(query.asInteger(QStringLiteral("UserId")), id);
    EXPECT_EQ(query.asString(QStringLiteral("UWorkPlace")), QStringLiteral("Цех 2"));
    // A new employee is shown in searches and gets a creation time.
    EXPECT_TRUE(query.asBoolean(QStringLiteral("UShow")));
    EXPECT_FALSE(query.isNull(QStringLiteral("UDateCreation")));
    OpenLoginRow(query, QStringLiteral("petrov"), PasswordDigest(QStringLiteral("pass2")));
    EXPECT_TRUE(query.isEmpty());

    // A change rewrites every field; a password change keeps the rest.
    UpdateEmployee(
        command, id,
        employee(QStringLiteral("Петров П. П."), QStringLiteral("petrov2"), QStringLiteral("pass2")));
    // The password change runs after the full update and leaves the new name and login in place.
    UpdateEmployeePassword(command, id, QStringLiteral("pass3"));
    OpenLoginRow(query, QStringLiteral("petrov2"), PasswordDigest(QStringLiteral("pass3")));
    ASSERT_FALSE(query.isEmpty());
    EXPECT_EQ(query.asString(QStringLiteral("UFIO")), QStringLiteral("Петров П. П."));
    // The plain password is stored alongside its digest.
    EXPECT_EQ(query.asString(QStringLiteral("UPassword")), QStringLiteral("pass3"));

    DeleteEmployee(command, id);
    // After deletion the login belongs to nobody.
    EXPECT_EQ(LoginOwner(query, QStringLiteral("petrov2"), std::nullopt), std::nullopt);
}

TEST_F(EmployeeStatementsTest, SearchShowsTheAdministratorRowToTheAdministratorOnly)
{
    InsertEmployee(command, employee(QStringLiteral("Яковлев"), QString(), QString()));
    InsertEmployee(command, employee(QStringLiteral("Борисов"), QString(), QString()));
    InsertEmployee(command, employee(QStringLiteral("Скрытый"), QString(), QString()));
    // Hides one employee and the administrator's row.
    command.setSql(
        QStringLiteral("UPDATE sotrudniki SET UShow=FALSE WHERE UFIO='Скрытый' OR ULogin='admin'"));
    command.execSql();

    const QString admin = QStringLiteral("Администратор"); // hidden, yet the administrator sees it
    // Without administrator rights the hidden rows are absent and the names come sorted.
    EXPECT_EQ(found(QString(), false), (QStringList{QStringLiteral("Борисов"), QStringLiteral("Яковлев")}));
    EXPECT_EQ(found(QString(), true),
              (QStringList{admin, QStringLiteral("Борисов"), QStringLiteral("Яковлев")}));
    EXPECT_EQ(found(QStringLiteral("ЦЕХ"), false).size(), 2); // letter case ignored, any of the four fields
    // For the administrator, the administrator's row leads the results even though its name does
    // not contain the text; only one other name does.
    EXPECT_EQ(found(QStringLiteral("ков"), true), (QStringList{admin, QStringLiteral("Яковлев")}));
}

TEST_F(EmployeeStatementsTest, IssuedToolsListsTheEmployeesToolsByArticle)
{
    const qint64 id = InsertEmployee(command, employee(QStringLiteral("Петров"), QString(), QString()));
    // The two tools are inserted in reverse article order, to show that the listing sorts by
    // article.
    command.setSql(QStringLiteral("INSERT INTO tools_sklad (ToolId, Article, TipId) VALUES (1, 'B-2', 1), "
                                  "(2, 'A-1', 1)"));
    command.execSql();
    command.setSql(
        QStringLiteral("INSERT INTO tools_vidano (ToolId, OperatorId, KolvoVidano, DateOper) VALUES "
                       "(1, :pId, 3, '2026-03-04 10:11:12'), (2, :pId, 1, NOW()), (2, 999, 5, NOW())"));
    command.setInteger(QStringLiteral("pId"), id);
    command.execSql();

    OpenIssuedTools(query, id);
    // A-1 comes first although it was issued later.
    ASSERT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.asString(QStringLiteral("Article")), QStringLiteral("A-1"));
    query.next();
    EXPECT_EQ(query.asDateTime(QStringLiteral("DateOper")), QDate(2026, 3, 4).startOfDay()); // the day alone
    EXPECT_EQ(query.asInteger(QStringLiteral("KolvoVidano")), 3);
    // Tip comes from a join on TipId and is not empty.
    EXPECT_FALSE(query.asString(QStringLiteral("Tip")).isEmpty());
}

} // namespace
