/*
 * Runs the return dialog for the issued query's current row, sending all or part of an issue back
 * to the store, to regrinding or to scrap. Each application-driven showing zeroes the ids and
 * boxes, checks the row, resets the target to the store and reads the issue's fields. The three
 * radio buttons go through applyTarget, which shows or hides the new-tool boxes, relabels the
 * button and resizes the dialog. The button validates with CheckReturn, then hands the ids,
 * quantities and target to ReturnIssuedTools.
 */
#include "stock/FVidanoVozvrat.h"

#include "ui_FVidanoVozvrat.h"

#include "core/Dialogs.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "stock/MovementChecks.h"
#include "stock/StockDialogSupport.h"
#include "stock/ToolCard.h"

#include <QShowEvent>

LazyForm<TfrmVidanoVozvrat> frmVidanoVozvrat;

TfrmVidanoVozvrat::TfrmVidanoVozvrat(Tdm1& dm, TConfig& config, const TUser& user, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmVidanoVozvrat>()), FDm(dm), FConfig(config), FUser(user),
      FCard(new TToolCard(config, QStringLiteral("FVidanoVozvrat")))
{
    ui->setupUi(this);
    ui->pnlToolCard->layout()->addWidget(FCard);
    SetupQuantityBox(ui->edtKolvoVernut);
    SetupQuantityBox(ui->edtKolvoNewVernut);
    connect(ui->rbVernut, &QRadioButton::clicked, this, &TfrmVidanoVozvrat::rbVernutClick);
    connect(ui->rbVPeretochku, &QRadioButton::clicked, this, &TfrmVidanoVozvrat::rbVPeretochkuClick);
    connect(ui->rbSpisat, &QRadioButton::clicked, this, &TfrmVidanoVozvrat::rbSpisatClick);
    connect(ui->btnVernut, &QPushButton::clicked, this, &TfrmVidanoVozvrat::btnVernutClick);
    // The two heights match the two layouts set by applyTarget: 452 when a return goes elsewhere
    // and 487 when it goes to the store.
    setFixedWidth(sizeHint().width());
    setMinimumHeight(452);
    setMaximumHeight(487);
    // Sets up the store layout before the first showing.
    applyTarget(ReturnTarget::Store);
}

TfrmVidanoVozvrat::~TfrmVidanoVozvrat() = default;

void TfrmVidanoVozvrat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmVidanoVozvrat::FormShow()
{
    TDbQuery& issued = FDm.fdqVidanoByFilter;
    // The ids are zeroed first, so a failure below never leaves the previous row's ids behind.
    FVidanoId = FToolId = FOperatorId = 0;
    for (QLineEdit* box : {ui->edtOperator, ui->edtDateVidano, ui->edtArticle, ui->edtTip, ui->edtKolvoVidano,
                           ui->edtKolvo, ui->edtKolvoVernut, ui->edtKolvoNew, ui->edtKolvoNewVernut})
        box->clear();
    FCard->Clear();
    if (!RowToActOn(this, issued, FConfig, QStringLiteral("{8AFE31C9-273D-4463-B18B-06BEB7CF2BDF}")))
        return;
    FCard->LoadView();
    // setChecked does not emit clicked, so the store layout is applied by a direct call.
    ui->rbVernut->setChecked(true);
    rbVernutClick();
    try {
        FVidanoId = int(issued.asInteger(QStringLiteral("VidanoId")));
        FToolId = int(issued.asInteger(QStringLiteral("ToolId")));
        FOperatorId = int(issued.asInteger(QStringLiteral("OperatorId")));
        ui->edtOperator->setText(issued.asString(QStringLiteral("OperFIO")));
        ui->edtDateVidano->setText(ShortDateText(issued, QStringLiteral("DateOper")));
        ui->edtArticle->setText(issued.asString(QStringLiteral("Article")));
        ui->edtTip->setText(issued.asString(QStringLiteral("Tip")));
        ui->edtKolvoVidano->setText(issued.asString(QStringLiteral("KolvoVidano")));
        ui->edtKolvo->setText(issued.asString(QStringLiteral("Kolvo")));
        ui->edtKolvoNew->setText(issued.asString(QStringLiteral("KolvoNew")));
    } catch (...) {
        // After a failure the ids are 0 and the issued count is blank.
        FVidanoId = FToolId = FOperatorId = 0;
        ui->edtKolvoVidano->clear();
        LogError(QStringLiteral("{C362DA1F-9A45-4313-B690-28897C109868}"), true);
        return;
    }
    FCard->ShowToolCardOrReport(&issued, QStringLiteral("{3F994A26-C5E8-4BB8-947C-B0F8D96D5505}"));
}

void TfrmVidanoVozvrat::applyTarget(ReturnTarget target)
{
    const bool store = target == ReturnTarget::Store;
    // These widgets deal with the store's stock and new tools, so they are shown only for a return
    // to the store.
    for (QWidget* w :
         {static_cast<QWidget*>(ui->edtKolvo), static_cast<QWidget*>(ui->lblKolvoPlus),
          static_cast<QWidget*>(ui->lblKolvoNew), static_cast<QWidget*>(ui->edtKolvoNew),
          static_cast<QWidget*>(ui->lblKolvoNewPlus), static_cast<QWidget*>(ui->edtKolvoNewVernut)})
        w->setVisible(store);
    // The hidden box is cleared so that an old new-tool count does not show up when the store
    // target is chosen again.
    if (!store)
        ui->edtKolvoNewVernut->clear();
    // Captions are indexed by int(target), so their order must match the order of the ReturnTarget
    // values.
    const TMsg captions[] = {{QStringLiteral("Вернуть"), QStringLiteral("Return")},
                             {QStringLiteral("В переточку"), QStringLiteral("Resharpening")},
                             {QStringLiteral("Списать"), QStringLiteral("Write off")}};
    ui->btnVernut->setText(LangText(FConfig, captions[int(target)]));
    ui->btnVernut->setFixedHeight(store ? 62 : 27);
    // The dialog's two heights differ by 35, which is exactly the button's difference in height
    // (62 − 27). The dialog grows by the button's extra height alone.
    setFixedHeight(store ? 487 : 452);
    ui->edtKolvoVernut->setFocus();
}

void TfrmVidanoVozvrat::rbVernutClick()
{
    applyTarget(ReturnTarget::Store);
}

void TfrmVidanoVozvrat::rbVPeretochkuClick()
{
    applyTarget(ReturnTarget::Regrinding);
}

void TfrmVidanoVozvrat::rbSpisatClick()
{
    applyTarget(ReturnTarget::Scrap);
}

ReturnTarget TfrmVidanoVozvrat::target() const
{
    // When neither of the other buttons is checked, the target is the store.
    if (ui->rbVPeretochku->isChecked())
        return ReturnTarget::Regrinding;
    if (ui->rbSpisat->isChecked())
        return ReturnTarget::Scrap;
    return ReturnTarget::Store;
}

void TfrmVidanoVozvrat::btnVernutClick()
{
    // The count shown as issued, which CheckReturn uses as the upper limit.
    const int issuedQuantity = ShownQuantity(ui->edtKolvoVidano);
    const ReturnTarget to = target();
    // Only a return to the store counts new tools, whatever the hidden box holds.
    const int newQuantity = to == ReturnTarget::Store ? QuantityFromText(ui->edtKolvoNewVernut->text()) : 0;
    const CheckResult check =
        CheckReturn(issuedQuantity, QuantityFromText(ui->edtKolvoVernut->text()), newQuantity);
    if (!check.ok()) {
        ShowMessage(LangText(FConfig, CheckMessage(check.outcome)));
        return;
    }
    const ReturnValues values{FVidanoId,      FToolId,        FOperatorId,       FUser.Id(),
                              issuedQuantity, check.quantity, check.newQuantity, to};
    const std::optional<QString> error =
        CloseAfterMovement(*this, ReturnIssuedTools(FDm.fdCon1, values), FDm.fdqVidanoByFilter, FConfig);
    if (!error)
        return;
    FMsg = OperationFailed(*error, false);
    LogError(QStringLiteral("{894580E4-8B65-46C0-B7FA-05CB487251B5}"), true, LangText(FConfig, FMsg));
}
