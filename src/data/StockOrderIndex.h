#pragma once

#include <QString>

struct sqlite3;

// The index the stock page walks in its order. Besides the sort columns it
// carries the columns the page filters on most (archive flag, quantity, type,
// article), so a row that fails those conditions is skipped on the index
// alone, without reading the tool: a filter that few tools pass walks a
// narrow index instead of fetching every tool. The key comes right after the
// sort columns, so tools that sort alike keep the order of their keys, as
// when a few tools are fetched by key and sorted.
QString StockOrderIndexStatement();

// Whether the file's stock order index is the one above (false for a file
// made before it carried the filter columns).
bool HasCurrentStockOrderIndex(sqlite3* db);

// Makes the file's stock order index the one above; the caller holds a write
// transaction. Throws DbError.
void RebuildStockOrderIndex(sqlite3* db);
