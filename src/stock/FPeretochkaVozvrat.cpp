/*
 * Runs the return-from-regrinding dialog. Each show by the program reads the current row of
 * fdqPeretochkaByFilter into read-only boxes and the tool card. The radio buttons choose between
 * returning the tools to the store and writing them off. On the button, the quantity is checked
 * against what is at regrinding, ReturnFromRegrinding records the move, and CloseAfterMovement
 * ends the dialog or reports an error.
 */
#include "stock/FPeretochkaVozvrat.h"

#include "ui_FPeretochkaVozvrat.h"

#include "core/Dialogs.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "stock/MovementChecks.h"
#include "stock/StockDialogSupport.h"
#include "stock/ToolCard.h"

#include <QShowEvent>

LazyForm<TfrmPeretochkaVozvrat> frmPeretochkaVozvrat;

TfrmPeretochkaVozvrat::TfrmPeretochkaVozvrat(Tdm1& dm, TConfig& config, const TUser& user, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPeretochkaVozvrat>()), FDm(dm), FConfig(config),
      FUser(user), FCard(new TToolCard(config, QStringLiteral("FPeretochkaVozvrat")))
{
    ui->setupUi(this);
    ui->pnlToolCard->layout()->addWidget(FCard);
    SetupQuantityBox(ui->edtKolvoVernut);
    connect(ui->rbVernut, &QRadioButton::clicked, this, &TfrmPeretochkaVozvrat::rbVernutClick);
    connect(ui->rbSpisat, &QRadioButton::clicked, this, &TfrmPeretochkaVozvrat::rbSpisatClick);
    connect(ui->btnVernut, &QPushButton::clicked, this, &TfrmPeretochkaVozvrat::btnVernutClick);
    // The dialog starts in store mode, matching the radio button that FormShow checks.
    applyTarget(RegrindingTarget::Store);
    setFixedSize(sizeHint());
}

TfrmPeretochkaVozvrat::~TfrmPeretochkaVozvrat() = default;

void TfrmPeretochkaVozvrat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows asked for by the program reload the row; shows from the window system, such as
    // restoring a minimised window, keep what is entered.
    if (!event->spontaneous())
        FormShow();
}

void TfrmPeretochkaVozvrat::FormShow()
{
    TDbQuery& regrinding = FDm.fdqPeretochkaByFilter;
    // Ids are zeroed and the boxes and card cleared first, so a refused row leaves nothing from
    // the previous one.
    FPeretochkaId = FToolId = 0;
    for (QLineEdit* box : {ui->edtUFIO, ui->edtDatePeretochka, ui->edtArticle, ui->edtTip,
                           ui->edtKolvoPeretochka, ui->edtKolvo, ui->edtKolvoVernut})
        box->clear();
    FCard->Clear();
    if (!RowToActOn(this, regrinding, FConfig, QStringLiteral("{51D6D937-B4EA-436F-B82B-BCF3AF7900D0}")))
        return;
    FCard->LoadView();
    ui->rbVernut->setChecked(true);
    // Setting the check does not emit clicked, so the target is applied by hand.
    rbVernutClick();
    try {
        FPeretochkaId = int(regrinding.asInteger(QStringLiteral("PeretochkaId")));
        FToolId = int(regrinding.asInteger(QStringLiteral("ToolId")));
        ui->edtUFIO->setText(regrinding.asString(QStringLiteral("KladFIO")));
        ui->edtDatePeretochka->setText(ShortDateText(regrinding, QStringLiteral("DateOper")));
        ui->edtArticle->setText(regrinding.asString(QStringLiteral("Article")));
        ui->edtTip->setText(regrinding.asString(QStringLiteral("Tip")));
        ui->edtKolvoPeretochka->setText(regrinding.asString(QStringLiteral("KolvoPeretochka")));
        ui->edtKolvo->setText(regrinding.asString(QStringLiteral("Kolvo")));
    } catch (...) {
        // On a read failure the ids are zeroed, and the at-regrinding count is emptied so that the
        // shown quantity no longer comes from a partly read row.
        FPeretochkaId = FToolId = 0;
        ui->edtKolvoPeretochka->clear();
        LogError(QStringLiteral("{7B79E530-C8C5-441C-8ED4-BBFB499CF2A6}"), true);
        return;
    }
    FCard->ShowToolCardOrReport(&regrinding, QStringLiteral("{3F994A26-C5E8-4BB8-947C-B0F8D96D5505}"));
}

void TfrmPeretochkaVozvrat::applyTarget(RegrindingTarget target)
{
    const bool store = target == RegrindingTarget::Store;
    // The store count and its plus sign are shown only when returning to the store; a write-off
    // does not add to it.
    ui->edtKolvo->setVisible(store);
    ui->lblKolvoPlus->setVisible(store);
    ui->btnVernut->setText(store
                               ? LangText(FConfig, {QStringLiteral("Вернуть"), QStringLiteral("Return")})
                               : LangText(FConfig, {QStringLiteral("Списать"), QStringLiteral("Write off")}));
    ui->edtKolvoVernut->setFocus();
}

void TfrmPeretochkaVozvrat::rbVernutClick()
{
    applyTarget(RegrindingTarget::Store);
}

void TfrmPeretochkaVozvrat::rbSpisatClick()
{
    applyTarget(RegrindingTarget::Scrap);
}

void TfrmPeretochkaVozvrat::btnVernutClick()
{
    // The limit is the number shown from the row, not one read again from the database.
    const int atRegrinding = ShownQuantity(ui->edtKolvoPeretochka);
    const CheckResult check =
        CheckRegrindingReturn(atRegrinding, QuantityFromText(ui->edtKolvoVernut->text()));
    if (!check.ok()) {
        ShowMessage(LangText(FConfig, CheckMessage(check.outcome)));
        return;
    }
    const RegrindingReturnValues values{
        FPeretochkaId,  FToolId,
        FUser.Id(),     atRegrinding,
        check.quantity, ui->rbSpisat->isChecked() ? RegrindingTarget::Scrap : RegrindingTarget::Store};
    // When CloseAfterMovement returns no error, the dialog has already been handled and nothing is
    // left to do here.
    const std::optional<QString> error = CloseAfterMovement(*this, ReturnFromRegrinding(FDm.fdCon1, values),
                                                            FDm.fdqPeretochkaByFilter, FConfig);
    if (!error)
        return;
    // The failure text is logged and shown in the configured language.
    FMsg = OperationFailed(*error, false);
    LogError(QStringLiteral("{04BA9429-DE79-4DFB-9CA7-FEC3A55EB812}"), true, LangText(FConfig, FMsg));
}
