#pragma once

#include <QString>

#include <utility>
#include <vector>

class TDbQuery;

// The information lines of the query's current row: the movement fields
// first, then the tool type's information fields; fields the row lacks or
// holds NULL are skipped.
using InfoLines = std::vector<std::pair<QString, QString>>;
InfoLines ToolInfoLines(const TDbQuery& query, const QString& fieldsInInfo, int lang);
