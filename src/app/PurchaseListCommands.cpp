/*
 * Wires the purchase page. The create item asks before replacing the current list, regenerates it
 * with the checkbox state, hides the filter panels, clears the tool info and reruns the catalogue
 * query. The grid's KolvoKupit column gets a writer that parses the typed text and stores it for
 * the row's ToolId.
 */
#include "app/PurchaseListCommands.h"

#include "catalogue/CataloguePages.h"
#include "catalogue/DbGridModel.h"
#include "catalogue/FilterPanel.h"
#include "core/Dialogs.h"
#include "core/LogError.h"
#include "core/Messages.h"
#include "data/DbError.h"
#include "data/Tdm1.h"
#include "stock/PurchaseList.h"

#include <QAction>
#include <QCheckBox>

namespace
{

void mniZakupkaCreateClick(QCheckBox* chkOnlyRedLine, TFilterPanel* filter, TCataloguePages* pages, Tdm1* dm,
                           const std::function<void()>& selectToolsByFilter)
{
    try {
        if (!Dialogs().showBox(
                BoxKind::Question,
                Msg(QStringLiteral("Текущая заявка будет потерена.\r\nСформировать новую заявку?"),
                    QStringLiteral("The current application will be lost.\r\nCreate a new application?"))))
            return;
        // Panels are hidden and tool info cleared only after generation returns, so a refusal or a
        // thrown error leaves the page as it was.
        GeneratePurchaseList(*dm, chkOnlyRedLine->isChecked());
        filter->HideFilterPanels(true, true);
        pages->ClearToolInfo();
        selectToolsByFilter();
    } catch (...) {
        LogError(QStringLiteral("{63B95BB1-733A-4DD0-AA55-59D792E64C21}"), true);
    }
}

// Stores a typed quantity; an invalid value (nothing written) refuses the edit.
QVariant writeKolvoKupit(const DbGridModel& model, Tdm1* dm, int record, const QString& text)
{
    // The text is trimmed first, so " 5 " is passed on as "5".
    const std::optional<int> quantity = ParseKolvoKupit(text.trimmed());
    if (!quantity)
        return {};
    try {
        WriteKolvoKupit(*dm, model.rawValue(record, QStringLiteral("ToolId")).toLongLong(), *quantity);
        // The stored quantity goes back as a 64-bit integer; a database error falls through to the
        // same empty result as unparsable text.
        return QVariant(qint64(*quantity));
    } catch (const std::exception& e) {
        LogError(QStringLiteral("{0DC15032-F1F2-4F5B-9048-565DFBBC83F4}"), true, ExceptionText(e));
    } catch (...) {
        LogError(QStringLiteral("{0DC15032-F1F2-4F5B-9048-565DFBBC83F4}"), true);
    }
    return {};
}

} // namespace

void ConnectPurchaseList(QAction* mniZakupkaCreate, QCheckBox* chkOnlyRedLine, TFilterPanel* filter,
                         TCataloguePages* pages, Tdm1* dm, std::function<void()> selectToolsByFilter,
                         QObject* owner)
{
    QObject::connect(mniZakupkaCreate, &QAction::triggered, owner,
                     [=] { mniZakupkaCreateClick(chkOnlyRedLine, filter, pages, dm, selectToolsByFilter); });
    DbGridModel* model = pages->model();
    // The writer holds the model and dm pointers, so both must outlive the page's grid.
    model->setCellWriter(QStringLiteral("KolvoKupit"), [model, dm](int record, const QString& text) {
        return writeKolvoKupit(*model, dm, record, text);
    });
}
