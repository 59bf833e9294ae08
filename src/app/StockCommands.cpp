#include "app/StockCommands.h"

#include "ui_FMain.h"

#include "app/FMain.h"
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
void showMovementDialog(TfrmMain& window, QDialog* dialog, TDbQuery& query)
{
    if (!dialog || !HasCurrentRow(query))
        return;
    dialog->exec();
    window.cataloguePages()->RowsRefetched();
}

} // namespace

void ConnectStockCommands(TfrmMain& window)
{
    Ui::TfrmMain& ui = *window.form();
    // The dialogs are made at start after the main window, so they are looked up when used.
    const auto issue = [&window] { showMovementDialog(window, frmSkladVidacha, dm1->fdqSkladByFilter); };
    const auto receipt = [&window] {
        showMovementDialog(window, frmSkladPostuplenie, dm1->fdqSkladByFilter);
    };
    const auto returnIssued = [&window] {
        showMovementDialog(window, frmVidanoVozvrat, dm1->fdqVidanoByFilter);
    };
    const auto returnReground = [&window] {
        showMovementDialog(window, frmPeretochkaVozvrat, dm1->fdqPeretochkaByFilter);
    };
    QObject::connect(ui.mniToolSkladVidat, &QAction::triggered, &window, issue);
    QObject::connect(ui.mniToolSkladPostuplenie, &QAction::triggered, &window, receipt);
    QObject::connect(ui.mniVidanoVernut, &QAction::triggered, &window, returnIssued);
    QObject::connect(ui.mniPeretochkaVernut, &QAction::triggered, &window, returnReground);
    TCataloguePages* pages = window.cataloguePages();
    pages->SetDoubleClickAction(CatalogPage::Sklad, issue);
    pages->SetDoubleClickAction(CatalogPage::Vidano, returnIssued);
    pages->SetDoubleClickAction(CatalogPage::Peretochka, returnReground);
}
