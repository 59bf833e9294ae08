/*
 * Builds an ExportGrid from a table view and its model. It takes the visible columns in their
 * on-screen order and the rows in the model's order.
 */
#include "catalogue/export/GridAsShown.h"

#include "catalogue/DbGridModel.h"
#include "core/DisplayText.h"
#include "data/DbQuery.h"

#include <QHeaderView>
#include <QTableView>

namespace
{

QVariant typedCell(const QVariant& value)
{
    // A null becomes an invalid QVariant, which writers show as empty; a stored date-time becomes
    // a QDateTime.
    if (value.isNull())
        return {};
    if (IsStoredDateTime(value))
        return TDbQuery::toDateTime(value);
    return value;
}

} // namespace

ExportGrid GridAsShown(const QTableView& grid, const DbGridModel& model, const QString& name)
{
    ExportGrid out;
    out.name = name;
    std::vector<int> columns;
    const QHeaderView* header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // logicalIndex maps each on-screen position to its column, so columns the user has moved
        // keep their visual order.
        const int column = header->logicalIndex(visual);
        if (grid.isColumnHidden(column))
            continue;
        columns.push_back(column);
        out.titles << model.title(column);
        out.widths.push_back(grid.columnWidth(column));
    }
    const TDbQuery* query = model.query();
    // Without an open query the grid still has its titles and widths, but no rows.
    if (!query || !query->active())
        return out;
    out.rows.reserve(size_t(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row) {
        const int record = model.recordAt(row);
        std::vector<QVariant> cells;
        cells.reserve(columns.size());
        for (const int column : columns)
            cells.push_back(typedCell(query->valueAt(record, column)));
        out.rows.push_back(std::move(cells));
    }
    return out;
}
