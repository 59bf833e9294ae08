#pragma once

#include <QList>

class QAction;
class QObject;
class QTableView;
class TCataloguePages;

// "Экспорт" of the five catalogue pages: one command that writes the grid of
// the active page to a file chosen in the save dialog.
void ConnectGridExport(const QList<QAction*>& exportItems, TCataloguePages* pages, QTableView* grid,
                       QObject* owner);

// The command itself (the items call it).
void mniSkladExportClick(TCataloguePages* pages, QTableView* grid);
