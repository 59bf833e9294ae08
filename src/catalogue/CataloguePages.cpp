/*
 * Ties the window's tab widget, its single shared grid and the five page queries together. A tab
 * switch moves the grid panel onto the new page, and on the movement pages the filter's movement
 * bar as well. It then points the model at that page's query and emits queryRequested. Once the
 * query is open, QueryOpened lays out the columns. Grid clicks and row changes keep the query's
 * current record in step with the grid row, and the information panel, the double-click actions
 * and the pop-up menus all read that record. Only the purchase page gets cell colours and optional
 * editing.
 */
#include "catalogue/CataloguePages.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/DbGridModel.h"
#include "catalogue/FilterPanel.h"
#include "catalogue/GridColumns.h"
#include "catalogue/ToolInfoPanel.h"
#include "core/LogError.h"
#include "core/NamedChild.h"
#include "core/TConfig.h"
#include "data/Tdm1.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace
{

const QColor kRedFlag(0xFF, 0xC0, 0xCB);
const QColor kYellowFlag(0xF5, 0xDE, 0xB3);

// The purchase page marks what to buy: pink below the red level, pale
// yellow below the yellow one.
QColor purchaseColour(const DbGridModel& model, int record, int column)
{
    // Only the KolvoKupit column is coloured, and the red flag wins when both flags are set.
    if (column != model.columnOf(QStringLiteral("KolvoKupit")))
        return {};
    if (model.rawValue(record, QStringLiteral("FlagRed")).toLongLong() != 0)
        return kRedFlag;
    if (model.rawValue(record, QStringLiteral("FlagYellow")).toLongLong() != 0)
        return kYellowFlag;
    return {};
}

} // namespace

// Every control is found by name under the window, and filter is dereferenced here for its
// movement bar. The page widgets and menus are listed in CatalogPage order, which ActivePage and
// every index by page rely on.
TCataloguePages::TCataloguePages(QWidget& window, TFilterPanel* filter, Tdm1& dm, const TConfig& config,
                                 QObject* parent)
    : QObject(parent), FFilter(filter), FDm(dm), FModel(new DbGridModel(this)),
      FInfo(new TToolInfoPanel(config, NamedChild<QWidget>(window, "pnlRight"))),
      pgcTools(NamedChild<QTabWidget>(window, "pgcTools")),
      FPageWidgets{NamedChild<QWidget>(window, "tsSklad"), NamedChild<QWidget>(window, "tsVidano"),
                   NamedChild<QWidget>(window, "tsPeretochka"), NamedChild<QWidget>(window, "tsSpisano"),
                   NamedChild<QWidget>(window, "tsZakupka")},
      FMenus{NamedChild<QMenu>(window, "pmSklad"), NamedChild<QMenu>(window, "pmVidano"),
             NamedChild<QMenu>(window, "pmPeretochka"), NamedChild<QMenu>(window, "pmSpisano"),
             NamedChild<QMenu>(window, "pmZakupka")},
      pnlDBGridTools(NamedChild<QWidget>(window, "pnlDBGridTools")),
      dbgrdhTools(NamedChild<QTableView>(window, "dbgrdhTools")), pnlOperKlad(filter->MovementBar()),
      chkKolvoKupitEdit(NamedChild<QCheckBox>(window, "chkKolvoKupitEdit")),
      chkKolvoKupitEditFast(NamedChild<QCheckBox>(window, "chkKolvoKupitEditFast"))
{
    // The information panel goes into the layout of pnlRight, the widget it was made under.
    FInfo->parentWidget()->layout()->addWidget(FInfo);
    QTableView* grid = dbgrdhTools;
    grid->setModel(FModel);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(true);
    grid->verticalHeader()->hide();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setSectionsMovable(false);

    // Keyboard moves change the current row too, so the query's record follows them. Only clicks
    // also redraw the information panel.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { syncCurrentRow(current); });
    connect(grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        syncCurrentRow(index);
        ShowToolInfo();
    });
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        syncCurrentRow(index);
        // The page's action runs only when one is set and the query has a current record. The
        // information is redrawn afterwards because the action may have changed the row.
        std::function<void()>& action = FDoubleClick[int(ActivePage())];
        if (!action || !FModel->query() || FModel->query()->recNo() < 0)
            return;
        action();
        ShowToolInfo();
    });
    connect(grid, &QTableView::customContextMenuRequested, this, &TCataloguePages::showMenu);
    // Header clicks sort only while the query's record number is not negative, so an unpositioned
    // result is never sorted.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (FModel->query() && FModel->query()->recNo() >= 0)
            FModel->cycleSort(column);
    });
    // The callback asks for the active page on every cell, so a page switch changes the colouring
    // without installing it again.
    FModel->setCellColour([this](const DbGridModel& model, int record, int column) {
        return ActivePage() == CatalogPage::Zakupka ? purchaseColour(model, record, column) : QColor();
    });
    // The second purchase box is connected only when the first one is found, and
    // purchaseEditingState tests only the first one as well.
    if (chkKolvoKupitEdit) {
        connect(chkKolvoKupitEdit, &QCheckBox::clicked, this, &TCataloguePages::purchaseEditingState);
        connect(chkKolvoKupitEditFast, &QCheckBox::clicked, this, &TCataloguePages::purchaseEditingState);
    }
}

CatalogPage TCataloguePages::ActivePage() const
{
    // A current widget that is not one of the five pages counts as Sklad.
    const int index = int(FPageWidgets.indexOf(pgcTools->currentWidget()));
    return index < 0 ? CatalogPage::Sklad : CatalogPage(index);
}

void TCataloguePages::SetActivePage(CatalogPage page)
{
    // With the tab widget's signals blocked, nothing listening for page changes runs, so no query
    // is started.
    const QSignalBlocker blocker(pgcTools);
    pgcTools->setCurrentWidget(FPageWidgets[int(page)]);
}

QString TCataloguePages::ColumnList(const TConfig& config, CatalogPage page, int typeIndex)
{
    // The lists are indexed in CatalogPage order. A type index outside the chosen list gives an
    // empty string.
    const QStringList* lists[] = {&config.SkladInTableByItemIndex, &config.VidanoInTableByItemIndex,
                                  &config.PeretochkaInTableByItemIndex, &config.SpisanoInTableByItemIndex,
                                  &config.ZakupkaInTableByItemIndex};
    return lists[int(page)]->value(typeIndex);
}

void TCataloguePages::SetDoubleClickAction(CatalogPage page, std::function<void()> action)
{
    FDoubleClick[int(page)] = std::move(action);
}

void TCataloguePages::moveOnto(QWidget* child, QWidget* page, int position)
{
    // When the widget is already on the page nothing moves, so repeated switches to the same page
    // keep the layout.
    if (child->parentWidget() == page)
        return;
    // The page's layout is taken to be a box layout. The widget is reparented first and then
    // inserted at the position.
    auto* layout = static_cast<QBoxLayout*>(page->layout());
    child->setParent(page);
    layout->insertWidget(position, child);
    child->show();
}

void TCataloguePages::pgcToolsChange()
{
    const CatalogPage page = ActivePage();
    QWidget* pageWidget = FPageWidgets[int(page)];
    // Row selection is restored on every switch. purchaseEditingState below may turn it into cell
    // selection on the purchase page.
    dbgrdhTools->setSelectionBehavior(QAbstractItemView::SelectRows);
    const bool movement =
        page == CatalogPage::Vidano || page == CatalogPage::Peretochka || page == CatalogPage::Spisano;
    // The page's own bar (stock options, purchase boxes) stays on top.
    const int top = page == CatalogPage::Sklad || page == CatalogPage::Zakupka ? 1 : 0;
    // For example, on Vidano top is 0, so the movement bar goes to 0 and the grid panel to 1. On
    // Sklad the grid panel goes to 1, under the page's own bar.
    if (movement)
        moveOnto(pnlOperKlad, pageWidget, top);
    moveOnto(pnlDBGridTools, pageWidget, top + (movement ? 1 : 0));
    // The grid panel takes all the page's spare height.
    if (auto* layout = static_cast<QBoxLayout*>(pageWidget->layout()))
        layout->setStretchFactor(pnlDBGridTools, 1);
    // The model switches query before the edit state and the request, so both act on the new
    // page's query.
    FModel->setQuery(&PageQuery(FDm, page));
    purchaseEditingState(); // editing only ever on the purchase page
    if (page == CatalogPage::Zakupka)
        FFilter->HideFilterPanels(true, true);
    // The query is not run here. Whoever handles queryRequested runs it, and QueryOpened is meant
    // to follow once it is open.
    emit queryRequested();
}

void TCataloguePages::purchaseEditingState()
{
    if (!chkKolvoKupitEdit)
        return;
    // Editing needs both the purchase page and the first box. Unchecking the first box also
    // unchecks and disables the fast box. Fast editing starts an edit on any trigger; otherwise
    // only a double click or the edit key starts one.
    const bool editing = ActivePage() == CatalogPage::Zakupka && chkKolvoKupitEdit->isChecked();
    if (!chkKolvoKupitEdit->isChecked())
        chkKolvoKupitEditFast->setChecked(false);
    chkKolvoKupitEditFast->setEnabled(chkKolvoKupitEdit->isChecked());
    FModel->setEditing(editing);
    QTableView* grid = dbgrdhTools;
    grid->setSelectionBehavior(editing ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    grid->setEditTriggers(!editing ? QAbstractItemView::NoEditTriggers
                          : chkKolvoKupitEditFast->isChecked()
                              ? QAbstractItemView::AllEditTriggers
                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

void TCataloguePages::QueryOpened(const TConfig& config, int typeIndex)
{
    // The list is kept so that RowsRefetched lays out the same columns after a reload.
    FColumnList = ColumnList(config, ActivePage(), typeIndex);
    FModel->reload();
    SetupGridColumns(dbgrdhTools, FModel, FColumnList);
    // Making the first row current moves the query's record as well, through currentRowChanged.
    if (FModel->rowCount() > 0)
        dbgrdhTools->setCurrentIndex(FModel->index(0, 0));
    ShowToolInfo();
}

void TCataloguePages::RowsRefetched()
{
    // The record number is read before the reload and clamped to the new row count. With record 7
    // and 5 rows after the reload, record 4 is shown. With no current record, no row is selected.
    const int record = FModel->query() ? FModel->query()->recNo() : -1;
    FModel->reload();
    SetupGridColumns(dbgrdhTools, FModel, FColumnList);
    const int row = record >= 0 ? FModel->rowOf(std::min(record, FModel->rowCount() - 1)) : -1;
    if (row >= 0)
        dbgrdhTools->setCurrentIndex(FModel->index(row, 0));
    ShowToolInfo();
}

void TCataloguePages::SelectTool(qint64 toolId)
{
    TDbQuery* query = FModel->query();
    if (!query)
        return;
    // The query's records are scanned in record order and the first matching ToolId wins. rowOf
    // then maps it to its grid row, because sorting can reorder the two. When nothing matches, the
    // selection is left as it was.
    for (int record = 0; record < query->recordCount(); ++record) {
        if (FModel->rawValue(record, QStringLiteral("ToolId")).toLongLong() == toolId) {
            const QModelIndex index = FModel->index(FModel->rowOf(record), 0);
            dbgrdhTools->setCurrentIndex(index);
            dbgrdhTools->scrollTo(index);
            ShowToolInfo();
            return;
        }
    }
}

void TCataloguePages::syncCurrentRow(const QModelIndex& index)
{
    // The grid row is mapped back to its record with recordAt, because the grid's order may differ
    // from the query's.
    if (index.isValid() && FModel->query())
        FModel->query()->moveTo(FModel->recordAt(index.row()));
}

void TCataloguePages::ShowToolInfo()
{
    FInfo->ShowToolInfo(FModel->query());
}

void TCataloguePages::ClearToolInfo()
{
    FInfo->ClearToolInfo();
}

void TCataloguePages::showMenu(const QPoint& position)
{
    const QModelIndex index = dbgrdhTools->indexAt(position);
    // A right click on a row makes it current and moves the query onto it, even when menus are not
    // allowed.
    if (index.isValid()) {
        dbgrdhTools->setCurrentIndex(index);
        syncCurrentRow(index);
    }
    if (!FMenusAllowed)
        return;
    ShowToolInfo(); // the menu acts on the row it was opened for
    // The menu is chosen by page index and shown at the click point in screen coordinates.
    FMenus[int(ActivePage())]->exec(dbgrdhTools->viewport()->mapToGlobal(position));
}

void TCataloguePages::FindOn(CatalogPage target)
{
    // There is one log code per page, indexed by the target page.
    static const char* const kFailure[] = {
        "{8A9FCCDE-07A4-4A7C-B89B-674826244A5A}", "{828B0AC7-0FD8-4D8E-B8D9-49963A134D86}",
        "{366D2AB9-77B9-4149-B375-12137E33B3B4}", "{A646E770-6AC6-4438-B0AE-3FB12C845212}", ""};
    TDbQuery* query = FModel->query();
    // Without a current row there is no article to look for.
    if (!query || query->recNo() < 0)
        return;
    // Any exception from reading the article, switching the page or running the query is logged
    // under the target page's code and not passed on.
    try {
        // The filter takes the article before the switch, so the query the switch requests already
        // uses it.
        FFilter->SetArticle(query->asString(QStringLiteral("Article")));
        // Setting the tab that is already current changes nothing, so in that case the switch
        // handler is called directly.
        if (pgcTools->currentWidget() == FPageWidgets[int(target)])
            pgcToolsChange();
        else
            pgcTools->setCurrentWidget(FPageWidgets[int(target)]); // the switch runs the query
        if (FModel->rowCount() > 0) {
            dbgrdhTools->setCurrentIndex(FModel->index(0, 0));
            ShowToolInfo();
        }
    } catch (...) {
        LogError(QLatin1String(kFailure[int(target)]), true);
    }
}
