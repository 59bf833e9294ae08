/*
 * Runs the stock receipt dialog for the current row of fdqSkladByFilter. In add mode it passes the
 * entered quantities to ReceiveTools. With the checkbox on, it asks for confirmation and
 * overwrites five quantities through SetToolQuantities. The levels box is edited through an event
 * filter. Its text is saved by Enter, by losing focus, and by every close, since each of these
 * calls SaveLevels. The stock page is refreshed after each successful write.
 */
#include "stock/FSkladPostuplenie.h"

#include "ui_FSkladPostuplenie.h"

#include "core/Dialogs.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/Tdm1.h"
#include "stock/Levels.h"
#include "stock/MovementChecks.h"
#include "stock/StockDialogSupport.h"
#include "stock/StockMovements.h"

#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>

LazyForm<TfrmSkladPostuplenie> frmSkladPostuplenie;

namespace
{
// The dialog heights for add mode and for set mode, which shows three more rows.
constexpr int kAddHeight = 305;
constexpr int kSetHeight = 410;
} // namespace

TfrmSkladPostuplenie::TfrmSkladPostuplenie(Tdm1& dm, TConfig& config, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSkladPostuplenie>()), FDm(dm), FConfig(config)
{
    ui->setupUi(this);
    for (QLineEdit* box : {ui->edtKolvoNewAdd, ui->edtKolvoAdd, ui->edtKolvoVCehuSet,
                           ui->edtKolvoVPeretochkeSet, ui->edtKolvoVSpisanoSet})
        SetupQuantityBox(box);
    ui->cbbLevels->lineEdit()->setPlaceholderText(QStringLiteral("Уровни остатков"));
    ui->cbbLevels->setInsertPolicy(QComboBox::NoInsert);
    // Keys reach the combo's line edit, not the combo, so both are filtered; focus-out is handled
    // on the combo.
    ui->cbbLevels->installEventFilter(this);
    ui->cbbLevels->lineEdit()->installEventFilter(this);
    // The width is fixed, and the height may move only between the two mode heights.
    setFixedWidth(sizeHint().width());
    setMinimumHeight(kAddHeight);
    setMaximumHeight(kSetHeight);
    connect(ui->chkSetValue, &QCheckBox::clicked, this, &TfrmSkladPostuplenie::chkSetValueClick);
    connect(ui->btnAdd, &QPushButton::clicked, this, &TfrmSkladPostuplenie::btnAddClick);
    FormCreate();
}

TfrmSkladPostuplenie::~TfrmSkladPostuplenie() = default;

void TfrmSkladPostuplenie::FormCreate()
{
    bool ok = true;
    // Presets come from the "levels" file in the config directory. If reading it fails, the
    // built-in presets are used and the failure is logged.
    const QStringList presets =
        LoadLevelPresets(QDir(FConfig.ConfigDir()).filePath(QStringLiteral("levels")), &ok);
    ui->cbbLevels->addItems(ok ? presets : BuiltInLevelPresets());
    if (!ok)
        LogError(QStringLiteral("{635DBDCC-C157-4A3B-9CFE-B751BFA9D9BF}"), false);
}

void TfrmSkladPostuplenie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows asked for by the program reload the row, as in the regrinding dialog.
    if (!event->spontaneous())
        FormShow();
}

void TfrmSkladPostuplenie::FormShow()
{
    TDbQuery& stock = FDm.fdqSkladByFilter;
    // FToolId is reset first, so if the row is refused or unreadable both btnAddClick and
    // SaveLevels do nothing.
    FToolId = 0;
    if (!RowToActOn(this, stock, FConfig, QStringLiteral("{7E99A96D-6725-40C7-A8FD-DE646807A882}")))
        return;
    ui->edtArticle->clear();
    ui->cbbLevels->setCurrentIndex(-1);
    ui->cbbLevels->setEditText(QString());
    for (QLineEdit* box : {ui->edtKolvo, ui->edtKolvoNew, ui->edtKolvoVCehu, ui->edtKolvoVPeretochke,
                           ui->edtKolvoVSpisano, ui->edtKolvoAdd, ui->edtKolvoNewAdd, ui->edtKolvoVCehuSet,
                           ui->edtKolvoVPeretochkeSet, ui->edtKolvoVSpisanoSet})
        box->clear();
    ui->chkSetValue->setChecked(false);
    // setChecked does not emit clicked, so the add layout is applied by hand.
    chkSetValueClick();
    try {
        FToolId = int(stock.asInteger(QStringLiteral("ToolId")));
        ui->edtArticle->setText(stock.asString(QStringLiteral("Article")));
        ui->edtKolvo->setText(stock.asString(QStringLiteral("Kolvo")));
        ui->edtKolvoNew->setText(stock.asString(QStringLiteral("KolvoNew")));
        ui->edtKolvoVCehu->setText(stock.asString(QStringLiteral("KolvoVCehu")));
        ui->edtKolvoVPeretochke->setText(stock.asString(QStringLiteral("KolvoVPeretochke")));
        ui->edtKolvoVSpisano->setText(stock.asString(QStringLiteral("KolvoVSpisano")));
        // The three level columns are shown as one text in the levels box.
        const StockLevels levels{int(stock.asInteger(QStringLiteral("KolvoRed"))),
                                 int(stock.asInteger(QStringLiteral("KolvoYellow"))),
                                 int(stock.asInteger(QStringLiteral("KolvoGreen")))};
        ui->cbbLevels->setEditText(LevelsText(levels));
    } catch (const std::exception& e) {
        FToolId = 0;
        LogError(QStringLiteral("{7E99A96D-6725-40C7-A8FD-DE646807A882}"), true, QString::fromUtf8(e.what()));
    }
}

void TfrmSkladPostuplenie::chkSetValueClick()
{
    const bool set = ui->chkSetValue->isChecked();
    // '+' means the entered numbers are added to the current ones, '=' means they replace them.
    const QString sign = set ? QStringLiteral("=") : QStringLiteral("+");
    ui->lblKolvoNewPlus->setText(sign);
    ui->lblKolvoPlus->setText(sign);
    for (QWidget* row : std::initializer_list<QWidget*>{
             ui->lblKolvoVCehuCaption, ui->edtKolvoVCehu, ui->lblKolvoVCehuEq, ui->edtKolvoVCehuSet,
             ui->lblKolvoVPeretochkeCaption, ui->edtKolvoVPeretochke, ui->lblKolvoVPeretochkeEq,
             ui->edtKolvoVPeretochkeSet, ui->lblKolvoVSpisanoCaption, ui->edtKolvoVSpisano,
             ui->lblKolvoVSpisanoEq, ui->edtKolvoVSpisanoSet})
        row->setVisible(set);
    ui->btnAdd->setText(
        set ? LangText(FConfig, {QStringLiteral("Установить значение"), QStringLiteral("Set the value")})
            : LangText(FConfig, {QStringLiteral("Добавить"), QStringLiteral("Add")}));
    // Switching modes resizes the dialog between the two fixed heights.
    setFixedHeight(set ? kSetHeight : kAddHeight);
    ui->edtKolvoNewAdd->setFocus();
}

void TfrmSkladPostuplenie::btnAddClick()
{
    const CheckResult check =
        CheckReceipt(QuantityFromText(ui->edtKolvoAdd->text()), QuantityFromText(ui->edtKolvoNewAdd->text()));
    if (!check.ok()) {
        ShowMessage(LangText(FConfig, CheckMessage(check.outcome)));
        return;
    }
    // The check runs first so that a bad entry is always reported, even when no tool was read.
    if (FToolId == 0)
        return; // nothing was read to receive into
    const int q = check.quantity;
    const int n = check.newQuantity;
    if (!ui->chkSetValue->isChecked()) {
        // In add mode the two entered quantities go to ReceiveTools as they are, with no
        // confirmation.
        if (!ReceiveTools(FDm.fdCon1, FToolId, q, n)) {
            LogError(QStringLiteral("{1C484906-FEAE-4C8D-A1E9-4F7990D1F51B}"), true);
            return;
        }
    } else {
        // In set mode the workshop, regrinding and written-off counts come from the "Set" boxes;
        // total and new come from the checked values.
        const ToolQuantities set{q, n, QuantityFromText(ui->edtKolvoVCehuSet->text()),
                                 QuantityFromText(ui->edtKolvoVPeretochkeSet->text()),
                                 QuantityFromText(ui->edtKolvoVSpisanoSet->text())};
        FMsg[0] =
            QStringLiteral("Вы точно хотите установить новые значения, а не добавить их?\r\nКол-во = %1\r\n"
                           "Новых = %2\r\nВ цеху = %3\r\nВ переточке = %4\r\nВ списанных = %5");
        FMsg[1] =
            QStringLiteral("Are you sure you want to set new values instead of adding them?\r\nQuantity = "
                           "%1\r\nNew = %2\r\nIn the workshop = %3\r\nIn resharpened = %4\r\nIn "
                           "decommissioned = %5");
        // The five values fill %1 to %5 in both languages, in the order the message lists them.
        for (QString& text : FMsg)
            text = text.arg(set.kolvo)
                       .arg(set.kolvoNew)
                       .arg(set.kolvoVCehu)
                       .arg(set.kolvoVPeretochke)
                       .arg(set.kolvoVSpisano);
        // Nothing is written unless the question is answered yes.
        if (!Dialogs().showBox(BoxKind::Question, LangText(FConfig, FMsg)))
            return;
        if (!SetToolQuantities(FDm.fdCon1, FToolId, set)) {
            LogError(QStringLiteral("{5DC99D54-D280-44B3-8587-8D5EE9C3A688}"), true);
            return;
        }
    }
    // The page is refreshed before closing, and the levels are saved once more by done().
    refreshStockPage();
    accept();
}

void TfrmSkladPostuplenie::refreshStockPage()
{
    try {
        // Only an open query is refreshed, and a failure is logged without stopping the close.
        if (FDm.fdqSkladByFilter.active())
            FDm.fdqSkladByFilter.refresh();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("{1C484906-FEAE-4C8D-A1E9-4F7990D1F51B}"), true, QString::fromUtf8(e.what()));
    }
}

void TfrmSkladPostuplenie::SaveLevels()
{
    if (FToolId == 0)
        return; // the dialog never read a tool
    const LevelsSaveResult result = ::SaveLevels(FDm.fdCon1, FToolId, ui->cbbLevels->currentText());
    // Text that SaveLevels rejects is wiped from the box and nothing is stored.
    if (result.outcome == LevelsSaved::Invalid) {
        ui->cbbLevels->setEditText(QString());
        return;
    }
    if (result.outcome == LevelsSaved::Failed) {
        FMsg = {QStringLiteral("Не удалось обновить уровни инструмента."),
                QStringLiteral("The tool levels could not be updated.")};
        LogError(QStringLiteral("{601DD098-0B70-4116-9D9D-401FCCC7D799}"), true, LangText(FConfig, FMsg));
        return;
    }
    refreshStockPage();
}

bool TfrmSkladPostuplenie::cbbLevelsKeyPress(QKeyEvent* key)
{
    const QString text = key->text();
    if (text.size() != 1 || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false; // keys that type nothing, move the focus or close act as usual
    // Return produces the one-character text "\r", so it gets past the first check and is handled
    // here.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        SaveLevels();
        return true; // Enter stores the levels; it is not a receipt
    }
    // LevelsKeyChar decides each character against the current text. No result swallows the key.
    // The same character lets the line edit type it. A different character is inserted in its
    // place.
    const std::optional<QChar> typed = LevelsKeyChar(text[0], ui->cbbLevels->currentText());
    if (!typed)
        return true;
    if (*typed == text[0])
        return false;
    ui->cbbLevels->lineEdit()->insert(QString(*typed));
    return true;
}

bool TfrmSkladPostuplenie::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ui->cbbLevels || watched == ui->cbbLevels->lineEdit()) &&
        event->type() == QEvent::KeyPress)
        return cbbLevelsKeyPress(static_cast<QKeyEvent*>(event));
    // Focus that leaves for the combo's own drop-down list does not count as leaving, so opening
    // the list saves nothing.
    if (watched == ui->cbbLevels && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        SaveLevels();
    return QDialog::eventFilter(watched, event);
}

void TfrmSkladPostuplenie::done(int result)
{
    // Closing stores the levels whichever way the dialog closes, and never refuses.
    SaveLevels();
    QDialog::done(result);
}
