#pragma once

#include "catalogue/export/ExportGrid.h"

class DbGridModel;
class QTableView;

// The grid as it stands: visible columns in their on-screen order with their
// titles (without sort markers) and widths, the rows in the shown order.
ExportGrid GridAsShown(const QTableView& grid, const DbGridModel& model, const QString& name);
