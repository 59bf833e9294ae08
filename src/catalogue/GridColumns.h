#pragma once

#include "data/FieldLists.h"

#include <QString>

class DbGridModel;
class QTableView;

// Shows, titles and orders the grid's columns from a field list: listed
// fields in list order with their captions, every other column hidden;
// widths fitted to the content within 40-400 pixels, plus 12. Clears the sort.
void SetupGridColumns(QTableView* grid, DbGridModel* model, const QString& fieldList);

// The same from field names and parallel captions, reporting a failure under
// the caller's identifier.
void SetupGridColumns(QTableView* grid, DbGridModel* model, const FieldList& items, const QString& failureId);
