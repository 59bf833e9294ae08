#pragma once

#include "catalogue/FilterState.h"

#include <QObject>

#include <functional>

class DbGridModel;
class QAction;
class QCheckBox;
class QMenu;
class QTabWidget;
class QTableView;
class QWidget;
class TConfig;
class TFilterPanel;
class TToolInfoPanel;
class Tdm1;

// The catalogue grid and its pages: page switching, columns, sorting, the
// purchase colours, pop-up menus, "Найти.." and the tool information panel.
class TCataloguePages : public QObject
{
    Q_OBJECT
public:
    // Finds its tabs, grid, menus and bars by name under the window.
    TCataloguePages(QWidget& window, TFilterPanel* filter, Tdm1& dm, const TConfig& config,
                    QObject* parent = nullptr);

    DbGridModel* model() const { return FModel; }
    TToolInfoPanel* toolInfo() const { return FInfo; }
    CatalogPage ActivePage() const;
    // Makes the page current without running its query.
    void SetActivePage(CatalogPage page);
    // The grid's field list of the active page for a tool type.
    static QString ColumnList(const TConfig& config, CatalogPage page, int typeIndex);

    // Page switch: grid, bar and menu onto the page, then the query.
    void pgcToolsChange();
    // After the page's query opened: columns from the type's list, then the information.
    void QueryOpened(const TConfig& config, int typeIndex);
    void ShowToolInfo();
    void ClearToolInfo();
    // Makes the tool the grid's current row when the result holds it.
    void SelectTool(qint64 toolId);
    // The page's rows were fetched again: same columns, the information refreshed.
    void RowsRefetched();
    // "Найти..": the current row's article on the target page.
    void FindOn(CatalogPage target);

    // Whether the grid gets its pop-up menus (not for status 0).
    void SetMenusAllowed(bool allowed) { FMenusAllowed = allowed; }
    // What a double click opens on each page (the movement dialogs).
    void SetDoubleClickAction(CatalogPage page, std::function<void()> action);

signals:
    void queryRequested();

private:
    void moveOnto(QWidget* child, QWidget* page, int position);
    void syncCurrentRow(const QModelIndex& index);
    void purchaseEditingState();
    void showMenu(const QPoint& position);

    TFilterPanel* FFilter;
    Tdm1& FDm;
    DbGridModel* FModel;
    TToolInfoPanel* FInfo;
    bool FMenusAllowed = true;
    QString FColumnList;
    std::function<void()> FDoubleClick[5];
    QTabWidget* pgcTools;
    QList<QWidget*> FPageWidgets; // the five pages in tab order
    QList<QMenu*> FMenus;         // their pop-up menus, same order
    QWidget* pnlDBGridTools;
    QTableView* dbgrdhTools;
    QWidget* pnlOperKlad; // the filter's movement bar, moved onto the movement pages
    QCheckBox* chkKolvoKupitEdit;
    QCheckBox* chkKolvoKupitEditFast;
};
