#include "app/StockCommands.h"

#include "ui_FMain.h"

#include "catalogue/CataloguePages.h"
#include "data/Tdm1.h"
#include "stock/FPeretochkaVozvrat.h"
#include "stock/FSkladPostuplenie.h"
#include "stock/FSkladVidacha.h"
#include "stock/FVidanoVozvrat.h"
#include "stock/StockDialogSupport.h"

#include <QAction>

namespace
{

// Shows the dialog for the page query's current row, then lets the grid and
// the tool information show what it changed. Without a row it does nothing.
void showMovementDialog(TCataloguePages& pages, QDialog* dialog, TDbQuery& query)
{
    if (!dialog || !HasCurrentRow(query))
        return;
    dialog->exec();
    pages.RowsRefetched();
}

} // namespace

void ConnectStockCommands(Ui::TfrmMain& ui, TCataloguePages& pages, Tdm1& dm, QObject* context)
{
    // The dialogs are made at start after the main window, so they are looked up when used.
    const auto issue = [&pages, &dm] { showMovementDialog(pages, frmSkladVidacha, dm.fdqSkladByFilter); };
    const auto receipt = [&pages, &dm] {
        showMovementDialog(pages, frmSkladPostuplenie, dm.fdqSkladByFilter);
    };
    const auto returnIssued = [&pages, &dm] {
        showMovementDialog(pages, frmVidanoVozvrat, dm.fdqVidanoByFilter);
    };
    const auto returnReground = [&pages, &dm] {
        showMovementDialog(pages, frmPeretochkaVozvrat, dm.fdqPeretochkaByFilter);
    };
    QObject::connect(ui.mniToolSkladVidat, &QAction::triggered, context, issue);
    QObject::connect(ui.mniToolSkladPostuplenie, &QAction::triggered, context, receipt);
    QObject::connect(ui.mniVidanoVernut, &QAction::triggered, context, returnIssued);
    QObject::connect(ui.mniPeretochkaVernut, &QAction::triggered, context, returnReground);
    pages.SetDoubleClickAction(CatalogPage::Sklad, issue);
    pages.SetDoubleClickAction(CatalogPage::Vidano, returnIssued);
    pages.SetDoubleClickAction(CatalogPage::Peretochka, returnReground);
}
