/*
 * Builds and runs the parameterised statements on the sotrudniki table for the login, the employee
 * editor and the employees page. Each function first closes the query or command it is given, then
 * sets its SQL and binds named parameters. Reads are then opened and their rows left on the query
 * for the caller, while writes are executed. LoginOwner alone closes its query again, after
 * reading one value. Insert and update share bindFields, so both bind the same parameter names,
 * and bindPassword always binds the plain password and its digest together.
 */
#include "staff/EmployeeStatements.h"

#include "data/DbQuery.h"
#include "data/TUser.h"

namespace
{

// The digest the login compares; the login refuses passwords this short, so
// an employee without a password still cannot log in.
void bindPassword(TDbQuery& command, const QString& password)
{
    // Both columns are bound from the same text, so every statement using this helper writes the
    // password and its PasswordDigest in step; OpenLoginRow later matches on the digest column
    // only.
    command.setString(QStringLiteral("pUPassword"), password);
    command.setString(QStringLiteral("pUPasswordMD5"), PasswordDigest(password));
}

// The parameter names bound here must appear in both the INSERT and the UPDATE text, since both
// statements rely on this one helper.
void bindFields(TDbQuery& command, const EmployeeValues& v)
{
    command.setString(QStringLiteral("pUFIO"), v.fio);
    command.setString(QStringLiteral("pUTabNomer"), v.tabNomer);
    command.setString(QStringLiteral("pUPosition"), v.position);
    command.setString(QStringLiteral("pUWorkPlace"), v.workPlace);
    command.setInteger(QStringLiteral("pUStatusId"), v.statusId);
    command.setString(QStringLiteral("pUStatus"), v.status);
    command.setString(QStringLiteral("pULogin"), v.login);
    bindPassword(command, v.password);
}

} // namespace

std::optional<qint64> LoginOwner(TDbQuery& query, const QString& login, std::optional<qint64> exceptUserId)
{
    query.close();
    // Leaving out the employee being changed means that saving employee 7 with an unchanged login
    // finds no owner, unless another row also has that login.
    if (exceptUserId) {
        query.setSql(
            QStringLiteral("SELECT UserId FROM sotrudniki WHERE ULogin=:pULogin AND UserId <> :pUserId"));
        query.setInteger(QStringLiteral("pUserId"), *exceptUserId);
    } else {
        query.setSql(QStringLiteral("SELECT UserId FROM sotrudniki WHERE ULogin=:pULogin"));
    }
    query.setString(QStringLiteral("pULogin"), login);
    query.open();
    std::optional<qint64> owner;
    // Only one UserId is read, from the row the query is on after opening, even if several rows
    // share the login.
    if (!query.isEmpty())
        owner = query.asInteger(QStringLiteral("UserId"));
    // Closing here frees the query for the caller's next statement; the result is an empty
    // optional when no other employee has the login.
    query.close();
    return owner;
}

void OpenLoginRow(TDbQuery& query, const QString& login, const QString& passwordMD5)
{
    query.close();
    query.setSql(
        QStringLiteral("SELECT * FROM sotrudniki WHERE ULogin=:pULogin AND UPasswordMD5=:pUPasswordMD5"));
    query.setString(QStringLiteral("pULogin"), login);
    query.setString(QStringLiteral("pUPasswordMD5"), passwordMD5);
    query.open();
}

qint64 InsertEmployee(TDbQuery& command, const EmployeeValues& values)
{
    command.close();
    // UDateCreation and UShow are set in the SQL itself, not bound, so every new employee starts
    // shown and dated at insert time.
    command.setSql(QStringLiteral(
        "INSERT INTO sotrudniki (UFIO, UTabNomer, UPosition, UWorkPlace, UStatusId, UStatus, ULogin, "
        "UPassword, UPasswordMD5, UDateCreation, UShow) VALUES (:pUFIO, :pUTabNomer, :pUPosition, "
        ":pUWorkPlace, :pUStatusId, :pUStatus, :pULogin, :pUPassword, :pUPasswordMD5, NOW(), TRUE)"));
    bindFields(command, values);
    command.execSql();
    // The id is read straight after execution, before any other statement can run on this command.
    return command.lastInsertId();
}

void UpdateEmployee(TDbQuery& command, qint64 userId, const EmployeeValues& values)
{
    command.close();
    // UShow=TRUE makes an edited row visible again to OpenEmployeeSearch, which lists only shown
    // rows.
    command.setSql(QStringLiteral("UPDATE sotrudniki SET UFIO=:pUFIO, UTabNomer=:pUTabNomer, "
                                  "UPosition=:pUPosition, UWorkPlace=:pUWorkPlace, UStatusId=:pUStatusId, "
                                  "UStatus=:pUStatus, ULogin=:pULogin, UPassword=:pUPassword, "
                                  "UPasswordMD5=:pUPasswordMD5, UShow=TRUE WHERE UserId=:pUserId"));
    bindFields(command, values);
    // pUserId is bound after the shared fields; the WHERE clause limits the change to that one
    // row, and an id that matches no row changes nothing.
    command.setInteger(QStringLiteral("pUserId"), userId);
    command.execSql();
}

void UpdateEmployeePassword(TDbQuery& command, qint64 userId, const QString& password)
{
    command.close();
    // Only the two password columns are touched, so the row's other fields and its UShow flag stay
    // as they were.
    command.setSql(QStringLiteral("UPDATE sotrudniki SET UPassword=:pUPassword, "
                                  "UPasswordMD5=:pUPasswordMD5 WHERE UserId=:pUserId"));
    bindPassword(command, password);
    command.setInteger(QStringLiteral("pUserId"), userId);
    command.execSql();
}

void DeleteEmployee(TDbQuery& command, qint64 userId)
{
    command.close();
    // The row is removed outright rather than hidden through UShow; the employees page checks for
    // issued tools before calling this.
    command.setSql(QStringLiteral("DELETE FROM sotrudniki WHERE UserId=:pUserId"));
    command.setInteger(QStringLiteral("pUserId"), userId);
    command.execSql();
}

void OpenEmployeeSearch(TDbQuery& query, const QString& text, bool administrator)
{
    query.close();
    // In the administrator's text the OR adds the row with login 'admin' whatever its UShow flag
    // or the search text.
    query.setSql(
        administrator
            ? QStringLiteral("SELECT * FROM sotrudniki WHERE (ULogin='admin') OR (UShow=TRUE AND "
                             "(UFIO LIKE :pPoisk OR UTabNomer LIKE :pPoisk OR UPosition LIKE :pPoisk OR "
                             "UWorkPlace LIKE :pPoisk)) ORDER BY UFIO")
            : QStringLiteral("SELECT * FROM sotrudniki WHERE UShow=TRUE AND (UFIO LIKE :pPoisk OR "
                             "UTabNomer LIKE :pPoisk OR UPosition LIKE :pPoisk OR UWorkPlace LIKE "
                             ":pPoisk) ORDER BY UFIO"));
    // The text is wrapped in % on both ends, so LIKE matches it anywhere in a field. A % or _
    // typed by the user also acts as a wildcard.
    query.setString(QStringLiteral("pPoisk"), QLatin1Char('%') + text + QLatin1Char('%'));
    query.open();
}

void OpenIssuedTools(TDbQuery& query, qint64 userId)
{
    query.close();
    // Left joins keep an issue record even when its stock or type row is missing; those columns
    // then come back empty.
    query.setSql(
        QStringLiteral("SELECT TOP 300 tools_vidano.KolvoVidano, DateValue(tools_vidano.DateOper) "
                       "AS DateOper, tools_sklad.*, tools_tip.Tip FROM (tools_vidano LEFT JOIN "
                       "tools_sklad ON tools_vidano.ToolId = tools_sklad.ToolId) LEFT JOIN tools_tip "
                       "ON tools_sklad.TipId = tools_tip.TipId WHERE tools_vidano.OperatorId=:pOperatorId "
                       "ORDER BY tools_sklad.Article"));
    query.setInteger(QStringLiteral("pOperatorId"), userId);
    query.open();
}

QString IssuedToolsCountSql()
{
    // Only the SQL is returned; the caller binds pOperatorId and runs it, as the delete on the
    // employees page does through CountRows.
    return QStringLiteral("SELECT COUNT(VidanoId) AS Cnt FROM tools_vidano WHERE OperatorId=:pOperatorId");
}
