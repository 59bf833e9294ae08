#include "app/StockCommands.h"

#include "catalogue/CataloguePages.h"
#include "data/Tdm1.h"
#include "stock/FPeretochkaVozvrat.h"
#include "stock/FSkladPostuplenie.h"
#include "stock/FSkladVidacha.h"
#include "stock/FVidanoVozvrat.h"
#include "stock/StockDialogSupport.h"

#include <QAction>
#include <QWidget>

#include <functional>
#include <utility>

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

void ConnectStockCommands(QWidget& window, TCataloguePages& pages, Tdm1& dm)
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
    const std::pair<const char*, std::function<void()>> items[] = {{"mniToolSkladVidat", issue},
                                                                   {"mniToolSkladPostuplenie", receipt},
                                                                   {"mniVidanoVernut", returnIssued},
                                                                   {"mniPeretochkaVernut", returnReground}};
    for (const auto& [name, command] : items)
        if (auto* item = window.findChild<QAction*>(QLatin1String(name)))
            QObject::connect(item, &QAction::triggered, &window, command);
    pages.SetDoubleClickAction(CatalogPage::Sklad, issue);
    pages.SetDoubleClickAction(CatalogPage::Vidano, returnIssued);
    pages.SetDoubleClickAction(CatalogPage::Peretochka, returnReground);
}
