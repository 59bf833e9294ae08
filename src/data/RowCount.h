#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TDbQuery;

// Integer parameters of a statement, by name.
using IntegerParameters = std::vector<std::pair<QString, qint64>>;

// Runs a COUNT statement on the query (left closed) and returns the field
// Cnt of its first row. With no row it logs noRowId, when the statement
// fails failId (both shown), and returns nothing.
std::optional<qint64> CountRows(TDbQuery& query, const QString& sql, const IntegerParameters& parameters,
                                const QString& noRowId, const QString& failId);
