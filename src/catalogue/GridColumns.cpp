#include "catalogue/GridColumns.h"

#include "catalogue/ColumnFit.h"
#include "catalogue/DbGridModel.h"
#include "core/LogError.h"
#include "data/FieldLists.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>

void SetupGridColumns(QTableView* grid, DbGridModel* model, const QString& fieldList)
{
    SetupGridColumns(grid, model, ParseFieldList(fieldList),
                     QStringLiteral("{7B1BCC84-3D71-4089-90E8-5BD63D62ED37}"));
}

namespace
{

// The model columns of the listed fields, in list order; -1 for a missing field.
std::vector<int> listedColumns(const DbGridModel* model, const FieldList& items)
{
    std::vector<int> columns;
    for (const auto& item : items)
        columns.push_back(model->columnOf(item.first));
    return columns;
}

// Whether the grid already shows exactly the listed columns, each at its
// position, as after an earlier set-up with the same list.
bool showsAlready(const QTableView* grid, const DbGridModel* model, const std::vector<int>& listed)
{
    const QHeaderView* header = grid->horizontalHeader();
    std::vector<bool> wanted(size_t(model->columnCount()), false);
    for (int i = 0; i < int(listed.size()); ++i) {
        if (listed[size_t(i)] < 0)
            continue;
        if (wanted[size_t(listed[size_t(i)])] ||
            header->visualIndex(listed[size_t(i)]) != std::min(i, header->count() - 1))
            return false;
        wanted[size_t(listed[size_t(i)])] = true;
    }
    for (int column = 0; column < model->columnCount(); ++column)
        if (grid->isColumnHidden(column) == wanted[size_t(column)])
            return false;
    return true;
}

void showListed(QTableView* grid, const std::vector<int>& listed, int columnCount)
{
    QHeaderView* header = grid->horizontalHeader();
    for (int column = 0; column < columnCount; ++column)
        grid->setColumnHidden(column, true);
    // Undo earlier moves so that positions count from the result's order.
    for (int logical = 0; logical < header->count(); ++logical)
        header->moveSection(header->visualIndex(logical), logical);
    for (int i = 0; i < int(listed.size()); ++i) {
        const int column = listed[size_t(i)];
        if (column < 0)
            continue; // a missing field still takes its position
        grid->setColumnHidden(column, false);
        header->moveSection(header->visualIndex(column), std::min(i, header->count() - 1));
    }
}

} // namespace

void SetupGridColumns(QTableView* grid, DbGridModel* model, const FieldList& items, const QString& failureId)
{
    try {
        QHeaderView* header = grid->horizontalHeader();
        grid->setUpdatesEnabled(false);
        const std::vector<int> listed = listedColumns(model, items);
        // A new query with the same fields (a key typed into a filter) keeps
        // the columns where they are: hiding and moving them all again would
        // lay the header out some hundred times.
        if (!showsAlready(grid, model, listed))
            showListed(grid, listed, model->columnCount());
        for (int i = 0; i < int(items.size()); ++i)
            if (listed[size_t(i)] >= 0 && model->title(listed[size_t(i)]) != items[size_t(i)].second)
                model->setTitle(listed[size_t(i)], items[size_t(i)].second);
        model->clearSort();
        header->setMinimumSectionSize(40);
        header->setMaximumSectionSize(400);
        {
            // The view answers each width with a timer that lays it out and
            // paints the grid a second time after the first paint; it is laid
            // out once below instead.
            const QSignalBlocker quietHeader(header);
            for (int column = 0; column < model->columnCount(); ++column) {
                if (grid->isColumnHidden(column))
                    continue;
                FitColumnToContents(grid, column);
                grid->setColumnWidth(column, std::min(400, grid->columnWidth(column) + 12));
            }
        }
        grid->doItemsLayout();
        grid->setUpdatesEnabled(true);
    } catch (...) {
        grid->setUpdatesEnabled(true);
        LogError(failureId, false);
    }
}
