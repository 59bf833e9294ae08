#include "staff/EmployeeStatements.h"

#include "data/DbQuery.h"

std::optional<qint64> LoginOwner(TDbQuery& query, const QString& login, std::optional<qint64> exceptUserId)
{
    query.close();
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
    if (!query.isEmpty())
        owner = query.asInteger(QStringLiteral("UserId"));
    query.close();
    return owner;
}
