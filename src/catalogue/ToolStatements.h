#pragma once

#include "catalogue/ToolRecord.h"

#include <optional>

class TDbQuery;

// The ToolId of another tool that already has this article (letter case
// ignored, as the engine compares), leaving out exceptToolId (0 for none).
// The query is left closed; a failing statement throws.
std::optional<qint64> ArticleOwner(TDbQuery& query, const QString& article, qint64 exceptToolId);

// The editor's statements over the record's fields, in their order; the
// update also wants :pToolId. A new tool starts with nothing in stock, no
// levels and no code; both leave the tool out of the archive.
QString ToolInsertSql();
QString ToolUpdateSql();
void BindTool(TDbQuery& query, const ToolRecord& record);
