/*
 * Runs the issue dialog, which hands tools of the stock query's current row to an employee for a
 * work place and a part. Each application-driven showing clears the previous tool, checks the row,
 * refreshes the employee lists and fills the work place and part lists from their files, then
 * reads the tool's fields. The name box and the hidden id box are filled in step, so one index
 * picks both a name and its id. "Выдать" validates with CheckIssue before IssueTools runs, and
 * closing the dialog keeps new typed work places and parts in their files.
 */
#include "stock/FSkladVidacha.h"

#include "ui_FSkladVidacha.h"

#include "catalogue/ClearControl.h"
#include "core/Dialogs.h"
#include "core/ListFiles.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/ScratchStatements.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "stock/MovementChecks.h"
#include "stock/StockDialogSupport.h"
#include "stock/StockMovements.h"
#include "stock/ToolCard.h"

#include <QCompleter>
#include <QFileInfo>
#include <QKeyEvent>

LazyForm<TfrmSkladVidacha> frmSkladVidacha;

namespace
{
// The limit handed to AddToKeptList when a typed work place is kept; parts use kPartLimit.
constexpr int kWorkPlaceLimit = 100;
constexpr int kPartLimit = 1000;

// The count query and the list query share this condition, so the count that LoadEmployees
// compares matches the rows the list would load.
const QString kEmployeesCondition = QStringLiteral(
    "(UStatusId=:pUStatusId1 OR UStatusId=:pUStatusId2 OR UStatusId=:pUStatusId3) AND UShow=TRUE");

// Binds the three status placeholders of kEmployeesCondition to operators, storekeepers and
// technologists.
const IntegerParameters kEmployeeStatuses = {{QStringLiteral("pUStatusId1"), int(UserStatus::Operator)},
                                             {QStringLiteral("pUStatusId2"), int(UserStatus::Storekeeper)},
                                             {QStringLiteral("pUStatusId3"), int(UserStatus::Technologist)}};

// A missing file leaves the box as it was. Otherwise the sorted items replace it, and no entry is
// preselected or shown as typed.
void loadSortedList(QComboBox* box, const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    QStringList items = LoadListFile(fileName);
    items.sort(Qt::CaseInsensitive);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}
} // namespace

// The three combo boxes and their line edits are each filtered, so a key press is caught whichever
// of the two receives it. The operator name may be 50 characters long, while work places and parts
// may be 32.
TfrmSkladVidacha::TfrmSkladVidacha(Tdm1& dm, TConfig& config, const TUser& user, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSkladVidacha>()), FDm(dm), FConfig(config), FUser(user),
      FCard(new TToolCard(config, QStringLiteral("FSkladVidacha")))
{
    ui->setupUi(this);
    ui->pnlToolCard->layout()->addWidget(FCard);
    SetupQuantityBox(ui->edtKolvoVidat);
    SetupQuantityBox(ui->edtKolvoNewVidat);
    ui->cbbOperator->lineEdit()->setMaxLength(50);
    ui->cbbOperator->setInsertPolicy(QComboBox::NoInsert);
    // The popup lists every name that contains the typed text, not only names that start with it.
    ui->cbbOperator->completer()->setCompletionMode(QCompleter::PopupCompletion);
    ui->cbbOperator->completer()->setFilterMode(Qt::MatchContains);
    ui->cbbOperator->completer()->setMaxVisibleItems(12);
    for (QComboBox* box : {ui->cbbOperator, ui->cbbWorkPlace, ui->cbbPartName}) {
        if (box != ui->cbbOperator) {
            box->lineEdit()->setMaxLength(32);
            box->setInsertPolicy(QComboBox::NoInsert);
        }
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    connect(ui->btnVidat, &QPushButton::clicked, this, &TfrmSkladVidacha::btnVidatClick);
    setFixedSize(sizeHint());
}

TfrmSkladVidacha::~TfrmSkladVidacha() = default;

void TfrmSkladVidacha::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, so the data is reloaded only when the application shows the dialog.
    if (!event->spontaneous())
        FormShow();
}

void TfrmSkladVidacha::clearTool()
{
    // An FToolId of 0 means no tool, and btnVidatClick refuses to issue while it holds.
    FToolId = 0;
    for (QLineEdit* box :
         {ui->edtArticle, ui->edtTip, ui->edtKolvo, ui->edtKolvoVidat, ui->edtKolvoNew, ui->edtKolvoNewVidat})
        box->clear();
    FCard->Clear();
}

void TfrmSkladVidacha::FormShow()
{
    // The previous showing's tool goes first, so that nothing that fails
    // below can leave "Выдать" acting on it.
    clearTool();
    TDbQuery& stock = FDm.fdqSkladByFilter;
    // If there is no usable row, the dialog stays empty with FToolId at 0.
    if (!RowToActOn(this, stock, FConfig, QStringLiteral("{F883535C-0755-4ACB-B113-EE49D9F6C490}")))
        return;
    FCard->LoadView();
    ClearControl(ui->cbbOperator, false);
    // When the employees cannot be read, the method returns before the tool is read, so "Выдать"
    // has nothing to act on.
    if (!LoadEmployees())
        return;
    ui->cbbOperator->setFocus();
    loadSortedList(ui->cbbWorkPlace, FConfig.WorkPlaceFileName());
    loadSortedList(ui->cbbPartName, FConfig.PartFileName());
    // Any failure while reading fields clears them all again, so a half-filled tool is never left
    // on screen.
    try {
        FToolId = int(stock.asInteger(QStringLiteral("ToolId")));
        ui->edtArticle->setText(stock.asString(QStringLiteral("Article")));
        ui->edtTip->setText(FConfig.TipByTipId.value(stock.asString(QStringLiteral("TipId"))));
        ui->edtKolvo->setText(stock.asString(QStringLiteral("Kolvo")));
        ui->edtKolvoNew->setText(stock.asString(QStringLiteral("KolvoNew")));
    } catch (...) {
        clearTool();
        LogError(QStringLiteral("{B1655B83-2FC4-4676-8600-00A73603569E}"), true);
        return;
    }
    FCard->ShowToolCardOrReport(&stock, QStringLiteral("{A7C1B485-FE5F-4D6F-890D-113127DBE0E7}"));
}

// Rebuilds the employee lists when the number of employees changed.
bool TfrmSkladVidacha::LoadEmployees()
{
    const QString failId = QStringLiteral("{1DA3FB53-D0D2-4D1B-8BD0-31B73177B388}");
    const std::optional<qint64> count = CountRows(
        FDm.fdq1, QStringLiteral("SELECT COUNT(UserId) AS Cnt FROM sotrudniki WHERE ") + kEmployeesCondition,
        kEmployeeStatuses, failId, failId);
    // nullopt means the count query failed.
    if (!count)
        return false;
    // Equal counts keep the current lists without running the list query. For example, 12 matching
    // rows and 12 ids in the box mean no reload.
    if (*count == ui->cbbOperatorId->count())
        return true;
    try {
        const std::vector<EmployeeName> employees =
            ReadEmployeeNames(FDm.fdq1,
                              QStringLiteral("SELECT UserId, UFIO FROM sotrudniki WHERE ") +
                                  kEmployeesCondition + QStringLiteral(" ORDER BY UFIO"),
                              kEmployeeStatuses);
        // Blocking signals keeps clearing and refilling from firing the boxes' change handlers.
        const QSignalBlocker blockNames(ui->cbbOperator);
        const QSignalBlocker blockIds(ui->cbbOperatorId);
        ui->cbbOperator->clear();
        ui->cbbOperatorId->clear();
        // Names and ids are added at the same index. SelectedEmployee's index is later read from
        // the id box.
        for (const EmployeeName& employee : employees) {
            ui->cbbOperator->addItem(employee.name);
            ui->cbbOperatorId->addItem(employee.id);
        }
        ClearControl(ui->cbbOperator, false);
        return true;
    } catch (...) {
        // Closes the shared query so it is not left open after a failure.
        FDm.fdq1.close();
        LogError(failId, true);
        return false;
    }
}

// The list position of the chosen employee; a typed name counts when it is
// one of the names, -1 otherwise.
int TfrmSkladVidacha::SelectedEmployee() const
{
    // For example, item 3 chosen with its text unchanged gives 3. A typed "ivanov" with no
    // selection gives the index of "Ivanov", because findText with MatchFixedString ignores case.
    // Text matching no name gives -1.
    const QString text = ui->cbbOperator->currentText();
    const int current = ui->cbbOperator->currentIndex();
    if (current >= 0 && ui->cbbOperator->itemText(current) == text)
        return current;
    return text.isEmpty() ? -1 : ui->cbbOperator->findText(text, Qt::MatchFixedString);
}

void TfrmSkladVidacha::btnVidatClick()
{
    const int employee = SelectedEmployee();
    const CheckResult check = CheckIssue(
        employee >= 0, ShownQuantity(ui->edtKolvo), ShownQuantity(ui->edtKolvoNew),
        QuantityFromText(ui->edtKolvoVidat->text()), QuantityFromText(ui->edtKolvoNewVidat->text()));
    // The corrected new count is written into the box before the message, so the user sees the
    // value that was adjusted.
    if (check.outcome == CheckOutcome::NewAdjusted)
        ui->edtKolvoNewVidat->setText(QString::number(check.newQuantity));
    if (!check.ok()) {
        ShowMessage(LangText(FConfig, CheckMessage(check.outcome)));
        return;
    }
    if (FToolId == 0)
        return; // no tool was read at this showing
    // toInt gives 0 for text that is not a number, and the check below catches that case.
    const int operatorId = ui->cbbOperatorId->itemText(employee).toInt();
    if (operatorId == 0) {
        LogError(QStringLiteral("{5DF9D5DD-951B-4D62-9C87-632E487F060B}"), true);
        return;
    }
    const IssueValues values{FToolId,
                             operatorId,
                             FUser.Id(),
                             ui->cbbWorkPlace->currentText(),
                             ui->cbbPartName->currentText(),
                             check.quantity,
                             check.newQuantity};
    // CloseAfterMovement returns nullopt when the issue succeeded, and the dialog is then left to
    // close.
    const std::optional<QString> error =
        CloseAfterMovement(*this, IssueTools(FDm.fdCon1, values), FDm.fdqSkladByFilter, FConfig);
    if (!error)
        return;
    FMsg = OperationFailed(*error, true);
    LogError(QStringLiteral("{5F137923-8209-4296-B8F4-42E4934CA403}"), true, LangText(FConfig, FMsg));
}

void TfrmSkladVidacha::keepTypedEntry(QComboBox* box, const QString& fileName, int limit, int minLength)
{
    // Nothing is kept if the trimmed text is shorter than minLength or is already in the list.
    const QString text = box->currentText().trimmed();
    const QStringList items = ComboItems(box);
    if (text.size() < minLength || ListHolds(items, text))
        return;
    const QStringList kept = AddToKeptList(items, text, limit);
    const QSignalBlocker blocker(box);
    // Clearing also wipes the edit text, so the typed entry is restored after the kept items are
    // re-added.
    box->clear();
    box->addItems(kept);
    box->setEditText(text);
    // A failed write is only logged, and the entry stays in the box for this session.
    if (!SaveListFile(fileName, kept))
        LogError(QStringLiteral("{76A74366-3D34-4C67-8CE3-6A1142406430}"), false,
                 QStringLiteral("The list file could not be written: ") + fileName);
}

void TfrmSkladVidacha::FormClose()
{
    // For example, a two-letter work place such as "ab" is not kept, but a one-letter part name
    // is.
    keepTypedEntry(ui->cbbWorkPlace, FConfig.WorkPlaceFileName(), kWorkPlaceLimit, 3);
    keepTypedEntry(ui->cbbPartName, FConfig.PartFileName(), kPartLimit, 1);
}

void TfrmSkladVidacha::done(int result)
{
    // QDialog::accept and reject both end in done, so typed entries are kept whichever way the
    // dialog closes.
    FormClose();
    QDialog::done(result);
}

bool TfrmSkladVidacha::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const int code = key->key();
    // Keys whose text is not exactly one character pass untouched, so arrows and function keys
    // keep working.
    if (text.size() != 1 || code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Escape ||
        code == Qt::Key_Tab || code == Qt::Key_Backtab)
        return false; // keys that type nothing, confirm, close or move the focus act as usual
    // nullopt swallows the key. The same character is left to the default handling, and a
    // different character is inserted in its place.
    const std::optional<QChar> typed = IssueKeyChar(text[0]);
    if (!typed)
        return true;
    if (*typed == text[0])
        return false;
    auto* box = qobject_cast<QComboBox*>(watched);
    // The watched object is either the combo box or its line edit, and both lead to the same edit.
    QLineEdit* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(watched);
    if (edit)
        edit->insert(QString(*typed));
    return true;
}
