#pragma once

#include <QString>

#include <optional>

class TDbQuery;

// The statements of the login, the employee editor and the employees page.
// Each takes the query it runs on and leaves the connection's other queries
// alone; a failing statement throws, the caller reports it.

// The UserId of an employee who already has this login, leaving out
// exceptUserId when given (the employee being changed). The query is left
// closed.
std::optional<qint64> LoginOwner(TDbQuery& query, const QString& login, std::optional<qint64> exceptUserId);

// Opens the employee row with this login and password digest on the query;
// the query is empty when they do not match.
void OpenLoginRow(TDbQuery& query, const QString& login, const QString& passwordMD5);

// What the employee editor saves; the password digest is computed on saving.
struct EmployeeValues {
    QString fio, tabNomer, position, workPlace, status, login, password;
    int statusId = 0;
};

// Adds an employee (shown, created now) and returns the new UserId.
qint64 InsertEmployee(TDbQuery& command, const EmployeeValues& values);
// Changes every field of an employee and shows the row again.
void UpdateEmployee(TDbQuery& command, qint64 userId, const EmployeeValues& values);
// Changes only the password: the administrator's row keeps everything else.
void UpdateEmployeePassword(TDbQuery& command, qint64 userId, const QString& password);
void DeleteEmployee(TDbQuery& command, qint64 userId);

// The employees whose name, number, position or work place contains the
// text, shown ones only, by name; the administrator also always sees the
// administrator's own row.
void OpenEmployeeSearch(TDbQuery& query, const QString& text, bool administrator);
// The first 300 tools issued to an employee, by article.
void OpenIssuedTools(TDbQuery& query, qint64 userId);
// The statement that counts an employee's issued tools (parameter pOperatorId).
QString IssuedToolsCountSql();
