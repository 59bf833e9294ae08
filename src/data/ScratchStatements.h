#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TDbQuery;

// Small statements on the scratch query, shared by the forms.

// Integer parameters of a statement, by name.
using IntegerParameters = std::vector<std::pair<QString, qint64>>;

// Runs a COUNT statement on the query (left closed) and returns the field
// Cnt of its first row. With no row it logs noRowId, when the statement
// fails failId (both shown), and returns nothing.
std::optional<qint64> CountRows(TDbQuery& query, const QString& sql, const IntegerParameters& parameters,
                                const QString& noRowId, const QString& failId);

// UserId (as text) and UFIO of each row of an employees statement, in its
// order. The query is left closed; a failing statement throws.
struct EmployeeName {
    QString id;
    QString name;
};
std::vector<EmployeeName> ReadEmployeeNames(TDbQuery& query, const QString& sql,
                                            const IntegerParameters& parameters);
