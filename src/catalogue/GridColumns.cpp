#include "catalogue/GridColumns.h"

#include "catalogue/DbGridModel.h"
#include "core/LogError.h"
#include "data/FieldLists.h"

#include <QHeaderView>
#include <QTableView>

void SetupGridColumns(QTableView* grid, DbGridModel* model, const QString& fieldList)
{
    SetupGridColumns(grid, model, ParseFieldList(fieldList),
                     QStringLiteral("{7B1BCC84-3D71-4089-90E8-5BD63D62ED37}"));
}

void SetupGridColumns(QTableView* grid, DbGridModel* model, const FieldList& items, const QString& failureId)
{
    try {
        QHeaderView* header = grid->horizontalHeader();
        grid->setUpdatesEnabled(false);
        for (int column = 0; column < model->columnCount(); ++column)
            grid->setColumnHidden(column, true);
        // Undo earlier moves so that positions count from the result's order.
        for (int logical = 0; logical < header->count(); ++logical)
            header->moveSection(header->visualIndex(logical), logical);

        for (int i = 0; i < int(items.size()); ++i) {
            const int column = model->columnOf(items[size_t(i)].first);
            if (column < 0)
                continue; // a missing field still takes its position
            model->setTitle(column, items[size_t(i)].second);
            grid->setColumnHidden(column, false);
            header->moveSection(header->visualIndex(column), std::min(i, header->count() - 1));
        }
        model->clearSort();
        header->setMinimumSectionSize(40);
        header->setMaximumSectionSize(400);
        for (int column = 0; column < model->columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                continue;
            grid->resizeColumnToContents(column);
            grid->setColumnWidth(column, std::min(400, grid->columnWidth(column) + 12));
        }
        grid->setUpdatesEnabled(true);
    } catch (...) {
        grid->setUpdatesEnabled(true);
        LogError(failureId, false);
    }
}
