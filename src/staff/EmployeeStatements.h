#pragma once

#include <QString>

#include <optional>

class TDbQuery;

// The UserId of an employee who already has this login, leaving out
// exceptUserId when given (the employee being changed). The query is left
// closed; a failing statement throws.
std::optional<qint64> LoginOwner(TDbQuery& query, const QString& login, std::optional<qint64> exceptUserId);
