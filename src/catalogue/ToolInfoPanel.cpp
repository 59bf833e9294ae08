/*
 * Shows the selected tool's places, quantities and information lines. The panel's designer form is
 * built only when first needed: on the first show or the first ShowToolInfo. Quantity-row and view
 * settings made before then are kept in optionals and applied once the form exists, and
 * ClearToolInfo does nothing until then. ShowToolInfo fills the boxes from fixed columns and the
 * info views from ToolInfoLines, using the fields configured for the row's TipId.
 */
#include "catalogue/ToolInfoPanel.h"

#include "ui_ToolInfoPanel.h"

#include "catalogue/InfoViews.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/DbQuery.h"

#include <QResizeEvent>

TToolInfoPanel::TToolInfoPanel(const TConfig& config, QWidget* parent) : QWidget(parent), FConfig(config)
{
}

TToolInfoPanel::~TToolInfoPanel() = default;

Ui::TToolInfoPanel& TToolInfoPanel::form()
{
    if (ui)
        return *ui;
    ui = std::make_unique<Ui::TToolInfoPanel>();
    ui->setupUi(this);
    // The filter catches the list's resizes to keep its first column at half width.
    ui->lstToolInfo->installEventFilter(this);
    if (isVisible()) {
        // Made while on screen: Qt shows by itself only children that existed then.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
    }
    // The stored settings are applied last, over the form's own defaults.
    applyQuantityRows();
    applyTextView();
    return *ui;
}

void TToolInfoPanel::showEvent(QShowEvent* event)
{
    // The form is built before the base show, so its children exist when the panel appears.
    form();
    QWidget::showEvent(event);
}

void TToolInfoPanel::ClearToolInfo()
{
    if (!ui)
        return; // nothing shown yet
    for (QLineEdit* box : {ui->edtMesto1Info, ui->edtMesto2Info, ui->edtMesto3Info, ui->edtKolvo,
                           ui->edtKolvoNew, ui->edtKolvoVCehu, ui->edtKolvoVPeretochke, ui->edtKolvoVSpisano})
        box->clear();
    ui->mmoToolInfo->clear();
    ui->lstToolInfo->clear();
}

void TToolInfoPanel::ShowToolInfo(const TDbQuery* query)
{
    form();
    ClearToolInfo();
    // form() has already run, so the views exist. A missing, inactive, empty or unpositioned query
    // leaves everything blank.
    if (!query || !query->active() || query->isEmpty() || query->recNo() < 0)
        return;
    try {
        const std::pair<QLineEdit*, const char*> boxes[] = {
            {ui->edtMesto1Info, "Mesto1"},
            {ui->edtMesto2Info, "Mesto2"},
            {ui->edtMesto3Info, "Mesto3"},
            {ui->edtKolvo, "Kolvo"},
            {ui->edtKolvoNew, "KolvoNew"},
            {ui->edtKolvoVCehu, "KolvoVCehu"},
            {ui->edtKolvoVPeretochke, "KolvoVPeretochke"},
            {ui->edtKolvoVSpisano, "KolvoVSpisano"},
        };
        for (const auto& [box, field] : boxes)
            box->setText(query->asString(QLatin1String(field)));

        const QString fields = FConfig.FieldsInInfoByTipId.value(query->asString(QStringLiteral("TipId")));
        const InfoLines lines = ToolInfoLines(*query, fields, FConfig.Lang());
        FillInfoViews(ui->mmoToolInfo, ui->lstToolInfo, lines, QStringLiteral(": "));
        FitInfoScrollBar(ui->mmoToolInfo, int(lines.size()));
    } catch (...) {
        LogError(QStringLiteral("{2A02AB3B-F339-4946-9932-2111F362BF28}"), true);
    }
}

void TToolInfoPanel::SetQuantityRows(int rows)
{
    FQuantityRows = rows;
    applyQuantityRows();
}

void TToolInfoPanel::applyQuantityRows()
{
    // Until a row count is stored, the form keeps its own layout.
    if (!ui || !FQuantityRows)
        return;
    const int rows = *FQuantityRows;
    QWidget* const rowWidgets[] = {ui->pnlKolvoRow, ui->pnlKolvoNewRow, ui->pnlKolvoVCehuRow,
                                   ui->pnlKolvoVPeretochkeRow, ui->pnlKolvoVSpisanoRow};
    // rows counts visible quantity rows from the top: 3 shows the Kolvo, KolvoNew and KolvoVCehu
    // rows and hides the other two, and any value above 5 shows all five.
    for (int i = 0; i < 5; ++i)
        rowWidgets[i]->setVisible(i < rows);
    ui->pnlKolvoInfo->setFixedHeight(37 + 35 * rows); // 107, 142, 177 or 212 pixels
}

void TToolInfoPanel::SetTextView(bool text)
{
    FTextView = text;
    applyTextView();
}

void TToolInfoPanel::applyTextView()
{
    if (!ui || !FTextView)
        return;
    // Exactly one of the two views is visible: the text memo or the list.
    ui->mmoToolInfo->setVisible(*FTextView);
    ui->lstToolInfo->setVisible(!*FTextView);
}

bool TToolInfoPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->lstToolInfo && event->type() == QEvent::Resize)
        ui->lstToolInfo->setColumnWidth(0, qRound(static_cast<QResizeEvent*>(event)->size().width() / 2.0));
    return QWidget::eventFilter(watched, event);
}
