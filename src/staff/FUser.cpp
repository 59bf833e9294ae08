/*
 * Runs the employee editor. The caller sets the mode to "Add" or "Edit" and shows the dialog. In
 * edit mode the dialog reads the current row of fdqUsersByFilter and locks fields according to the
 * current user's rights. Saving checks rights, characters, lengths and login uniqueness, then asks
 * for confirmation. It then inserts or updates the row, refreshes the query and signals
 * usersRefreshed, leaving the row's id in FUserId for the caller. Newly typed positions and work
 * places are appended to the list files named by TConfig.
 */
#include "staff/FUser.h"

#include "ui_FUser.h"

#include "catalogue/ComboItems.h"
#include "catalogue/KeyFilters.h"
#include "core/Dialogs.h"
#include "core/ListFiles.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "data/UserRights.h"
#include "staff/EmployeeStatements.h"
#include "staff/TypedText.h"

#include <QFileInfo>

TfrmUser* frmUser = nullptr;

namespace
{
const QString kAdd = QStringLiteral("Add");
const QString kEdit = QStringLiteral("Edit");
// Passed to KeepLastItems before a new entry is appended to a position or work-place list.
constexpr int kListLimit = 100;

void setItems(QComboBox* box, QStringList items)
{
    items.sort(Qt::CaseInsensitive); // the lists are kept sorted
    // clear() also empties the edit text, so the typed text is saved first and put back after the
    // new items are added.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

} // namespace

bool MayManageEmployees(const TUser& user)
{
    return RightsFor(user).manageEmployees;
}

TfrmUser::TfrmUser(Tdm1& dm, TConfig& config, const TUser& currentUser, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmUser>()), FDm(dm), FConfig(config),
      FCurrentUser(currentUser)
{
    ui->setupUi(this);
    setFixedSize(sizeHint());
    // Typed positions and work places are cut at 32 characters.
    ui->cbbUPosition->lineEdit()->setMaxLength(32);
    ui->cbbUWorkPlace->lineEdit()->setMaxLength(32);
    for (QWidget* box : std::initializer_list<QWidget*>{ui->edtUFIO, ui->edtUTabNomer, ui->cbbUPosition,
                                                        ui->cbbUWorkPlace, ui->edtULogin, ui->edtUPassword})
        InstallTypedTextFilter(box, &FilterUserText);
    InstallNoTypingFilter(ui->cbbUStatus);
    connect(ui->btnAdd, &QPushButton::clicked, this, &TfrmUser::btnAddClick);
    // Both buttons run the same save; SaveEmployee tells adding from editing by FMode.
    connect(ui->btnEdit, &QPushButton::clicked, this, &TfrmUser::btnAddClick);
    connect(ui->btnOtmena, &QPushButton::clicked, this, &TfrmUser::btnOtmenaClick);
}

TfrmUser::~TfrmUser() = default;

void TfrmUser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// FormClose empties FMode, so the caller must set the mode again before every show. With an empty
// mode the dialog opens as an add, but saving logs an error and stores nothing.
void TfrmUser::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfrmUser::FormClose()
{
    FMode.clear();
}

void TfrmUser::btnOtmenaClick()
{
    reject();
}

void TfrmUser::resetControls()
{
    for (QLineEdit* box : {ui->edtUFIO, ui->edtUTabNomer, ui->edtULogin, ui->edtUPassword}) {
        box->clear();
        box->setEnabled(true);
    }
    for (QComboBox* box : {ui->cbbUPosition, ui->cbbUWorkPlace}) {
        box->clear();
        box->setEditText(QString());
        box->setEnabled(true);
    }
    ui->cbbUStatus->setPlaceholderText(QString());
    ui->cbbUStatus->setCurrentIndex(0);
    ui->cbbUStatus->setEnabled(true);
    ui->btnAdd->setEnabled(true);
    ui->btnEdit->setEnabled(true);
    ui->edtUFIO->setFocus();
}

void TfrmUser::FormShow()
{
    FUserId = 0; // also after a refused show, so the caller never locates a stale row
    FAdminRow = false;
    const TDbQuery& users = FDm.fdqUsersByFilter;
    // Without an open query holding a row there is nothing to edit or return to. The reject is
    // queued so that it runs after the show event has finished, not from inside it.
    if (!users.active() || users.isEmpty()) {
        FMsg = {QStringLiteral("Ошибка инициализации формы."), QStringLiteral("Form initialization error.")};
        LogError(QStringLiteral("{0E1383BF-E936-43D0-9DB6-E831F9466B1C}"), true, Msg(FMsg));
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    resetControls();
    // A missing list file leaves that box with no items, since resetControls has just cleared it.
    if (QFileInfo::exists(FConfig.PositionFileName()))
        setItems(ui->cbbUPosition, LoadListFile(FConfig.PositionFileName()));
    if (QFileInfo::exists(FConfig.WorkPlaceFileName()))
        setItems(ui->cbbUWorkPlace, LoadListFile(FConfig.WorkPlaceFileName()));
    // Any mode other than "Edit" shows the add layout.
    const bool editing = FMode == kEdit;
    ui->btnEdit->setVisible(editing);
    ui->btnAdd->setVisible(!editing);
    (editing ? ui->btnEdit : ui->btnAdd)->setDefault(true);
    if (!editing) {
        setWindowTitle(Msg(QStringLiteral("Добавить сотрудника"), QStringLiteral("Add an employee")));
        return;
    }
    setWindowTitle(Msg(QStringLiteral("Изменить данные"), QStringLiteral("Change the data")));
    loadRow();
}

void TfrmUser::loadRow()
{
    const TDbQuery& users = FDm.fdqUsersByFilter;
    try {
        // FUserId is read first; on any read failure the dialog is rejected before it can save.
        FUserId = int(users.asInteger(QStringLiteral("UserId")));
        ui->edtUFIO->setText(users.asString(QStringLiteral("UFIO")));
        ui->edtUTabNomer->setText(users.asString(QStringLiteral("UTabNomer")));
        ui->cbbUPosition->setEditText(users.asString(QStringLiteral("UPosition")));
        ui->cbbUWorkPlace->setEditText(users.asString(QStringLiteral("UWorkPlace")));
        const qint64 statusId = users.asInteger(QStringLiteral("UStatusId"));
        // Only an id inside the box's range is selected. For example, id 5 with three status items
        // gives -1, meaning no status is shown.
        ui->cbbUStatus->setCurrentIndex(statusId >= 0 && statusId < ui->cbbUStatus->count() ? int(statusId)
                                                                                            : -1);
        ui->edtULogin->setText(users.asString(QStringLiteral("ULogin")));
        ui->edtUPassword->setText(users.asString(QStringLiteral("UPassword")));
        // The administrator's row is recognised only by its login.
        FAdminRow = users.asString(QStringLiteral("ULogin")) == kAdministratorLogin;
    } catch (...) {
        // A half-read row must not be saved back over the whole one.
        LogError(QStringLiteral("{D296E703-391A-4AA2-8BEE-021D27C91C1E}"), true);
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    // On the administrator's row only the password stays editable. The other fields are emptied or
    // fixed, and the status shows a placeholder instead of an item.
    if (FAdminRow) {
        ui->edtUFIO->setText(kAdministratorLogin);
        for (QLineEdit* box : {ui->edtUFIO, ui->edtUTabNomer, ui->edtULogin})
            box->setEnabled(false);
        ui->edtUTabNomer->clear();
        for (QComboBox* box : {ui->cbbUPosition, ui->cbbUWorkPlace}) {
            box->setEditText(QString());
            box->setEnabled(false);
        }
        ui->cbbUStatus->setCurrentIndex(-1);
        ui->cbbUStatus->setPlaceholderText(
            Msg(QStringLiteral("Администратор"), QStringLiteral("Administrator")));
        ui->cbbUStatus->setEnabled(false);
        ui->edtUPassword->setFocus();
    }
    if (!mayChangeRow()) {
        // Shown to read only: whoever may not change the row does not see its password either.
        for (QWidget* box : std::initializer_list<QWidget*>{ui->edtUFIO, ui->edtUTabNomer, ui->cbbUPosition,
                                                            ui->cbbUWorkPlace, ui->cbbUStatus, ui->edtULogin,
                                                            ui->edtUPassword, ui->btnEdit})
            box->setEnabled(false);
        ui->edtUPassword->clear();
        ui->btnOtmena->setFocus();
    }
}

bool TfrmUser::mayChangeRow() const
{
    // The administrator's row may be changed only by the administrator; any other row by whoever
    // MayManageEmployees allows.
    return FAdminRow ? FCurrentUser.IsAdministrator() : MayManageEmployees(FCurrentUser);
}

// Typing lets only some characters in; pasting does not pass that filter,
// so the whole text of every field is checked again here. Line breaks and
// other control characters never reach a login (nor config.ini through it).
bool TfrmUser::acceptedTexts()
{
    const std::pair<QLabel*, QString> fields[] = {
        {ui->lblUFIO, ui->edtUFIO->text().trimmed()},
        {ui->lblUTabNomer, ui->edtUTabNomer->text().trimmed()},
        {ui->lblUPosition, ui->cbbUPosition->currentText().trimmed()},
        {ui->lblUWorkPlace, ui->cbbUWorkPlace->currentText().trimmed()},
        {ui->lblULogin, ui->edtULogin->text().trimmed()},
        {ui->lblUPassword, ui->edtUPassword->text().trimmed()},
    };
    for (const auto& [label, text] : fields) {
        // A field passes only when filtering leaves it unchanged. "a,b" filters to "a.b", so a
        // pasted comma is refused even though typing would turn it into a full stop.
        if (FilterUserText(text) == text)
            continue;
        // The field is named in the message by its label, with the '&' and ':' removed.
        const QString caption = label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed();
        ShowMessage(
            Msg(QStringLiteral("Недопустимые символы в поле «%1». Допустимы буквы, цифры, пробел, "
                               "«-», «.» и «_».")
                    .arg(caption),
                QStringLiteral("Characters not allowed in the field \"%1\". Letters, digits, the space, "
                               "\"-\", \".\" and \"_\" are allowed.")
                    .arg(caption)));
        return false;
    }
    return true;
}

QString TfrmUser::statusText() const
{
    // With no status selected, as on the administrator's row, the placeholder is taken, so the
    // confirmation reads "Administrator".
    return ui->cbbUStatus->currentIndex() < 0 ? ui->cbbUStatus->placeholderText()
                                              : ui->cbbUStatus->currentText();
}

void TfrmUser::btnAddClick()
{
    SaveEmployee();
}

void TfrmUser::SaveEmployee()
{
    EmployeeValues v;
    v.fio = ui->edtUFIO->text().trimmed();
    v.tabNomer = ui->edtUTabNomer->text().trimmed();
    v.position = ui->cbbUPosition->currentText().trimmed();
    v.workPlace = ui->cbbUWorkPlace->currentText().trimmed();
    v.status = statusText().trimmed();
    // This is -1 when no status is selected.
    v.statusId = ui->cbbUStatus->currentIndex();
    v.login = ui->edtULogin->text().trimmed();
    v.password = ui->edtUPassword->text().trimmed();

    // Rights are checked before anything else, so a read-only viewer never gets character or
    // length messages.
    if (FMode == kEdit && !mayChangeRow()) {
        FMsg = FAdminRow ? TMsg{QStringLiteral("Данные администратора может изменить только Администратор."),
                                QStringLiteral("Only the Administrator can change the administrator's data.")}
                         : TMsg{QStringLiteral("Только Кладовщик может изменять данные сотрудников."),
                                QStringLiteral("Only the Storekeeper can change employee data.")};
        ShowMessage(Msg(FMsg));
        return;
    }
    if (!acceptedTexts())
        return;
    if (v.fio.size() < 3) {
        ShowMessage(Msg(QStringLiteral("Ф.И.О. минимум 3 символа."),
                        QStringLiteral("Full name of at least 3 characters.")));
        return;
    }
    // Login and password are optional, but only together. Login "ab" with an empty password is
    // refused, and so is login "abc" with password "x".
    if ((!v.login.isEmpty() || !v.password.isEmpty()) && (v.login.size() < 3 || v.password.size() < 3)) {
        ShowMessage(Msg(QStringLiteral("Логин и пароль минимум 3 символа."),
                        QStringLiteral("Login and password are at least 3 characters long.")));
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const bool adding = FMode == kAdd;
    if (adding) {
        if (!MayManageEmployees(FCurrentUser)) {
            ShowMessage(Msg(QStringLiteral("Только Кладовщик может добавлять сотрудников."),
                            QStringLiteral("Only the Storekeeper can add employees.")));
            return;
        }
        // loginTaken also returns true when the check itself fails, so nothing is stored
        // unchecked.
        if (loginTaken(v.login, true))
            return;
        FMsg[0] = QStringLiteral("Добавить сотрудника?\r\nФ.И.О.: ") + v.fio + crlf +
                  QStringLiteral("Таб. номер: ") + v.tabNomer + crlf + QStringLiteral("Статус: ") + v.status;
        FMsg[1] = QStringLiteral("Add an employee?\r\nFull name: ") + v.fio + crlf +
                  QStringLiteral("Employee ID: ") + v.tabNomer + crlf + QStringLiteral("Status: ") + v.status;
    } else if (FMode == kEdit) {
        // In edit mode the row's own login does not count as taken.
        if (loginTaken(v.login, false))
            return;
        FMsg[0] = QStringLiteral("Подтвердите новые данные?\r\nФ.И.О.: ") + v.fio + crlf +
                  QStringLiteral("Таб. номер: ") + v.tabNomer + crlf + QStringLiteral("Должность: ") +
                  v.position + crlf + QStringLiteral("Место работы: ") + v.workPlace + crlf +
                  QStringLiteral("Статус: ") + v.status + crlf + QStringLiteral("Логин: ") + v.login + crlf +
                  QStringLiteral("Пароль: ") + v.password;
        FMsg[1] = QStringLiteral("Confirm the new data?\r\nFull name: ") + v.fio + crlf +
                  QStringLiteral("Employee ID: ") + v.tabNomer + crlf + QStringLiteral("Position: ") +
                  v.position + crlf + QStringLiteral("WorkPlace: ") + v.workPlace + crlf +
                  QStringLiteral("Status: ") + v.status + crlf + QStringLiteral("Login: ") + v.login + crlf +
                  QStringLiteral("Password: ") + v.password;
    } else {
        // Reached only when FMode is neither "Add" nor "Edit".
        LogError(QStringLiteral("{41B3D2C9-38DA-42C2-AFB1-C7CF06CD32AA}"), true);
        return;
    }
    // Answering No stores nothing and keeps the dialog open, but the typed list entries are still
    // added below.
    const bool confirmed = AskYesNo(Msg(FMsg));
    // If the store fails, the lists are left untouched and the dialog stays open.
    if (confirmed && !storeEmployee(v, adding))
        return;
    // Typed positions and work places are offered next time, whether saved or not.
    extendList(ui->cbbUPosition, v.position, FConfig.PositionFileName());
    extendList(ui->cbbUWorkPlace, v.workPlace, FConfig.WorkPlaceFileName());
    if (confirmed)
        accept();
}

bool TfrmUser::loginTaken(const QString& login, bool adding)
{
    if (login.isEmpty())
        return false; // any number of employees may have no login
    TDbQuery& q = FDm.fdq1;
    try {
        // When adding, any owner of the login counts. When editing, FUserId is passed so that the
        // edited row itself is ignored.
        const bool taken =
            LoginOwner(q, login, adding ? std::nullopt : std::optional<qint64>(FUserId)).has_value();
        if (taken)
            ShowMessage(Msg(QStringLiteral("Такой логин уже существует. Выберите другой логин."),
                            QStringLiteral("Such a login already exists. Choose a different username.")));
        return taken;
    } catch (...) {
        // The shared query is closed so that it is not left open for other users of fdq1.
        q.close();
        LogError(adding ? QStringLiteral("{2F852A9B-29DC-45B1-8D1A-945F098D7651}")
                        : QStringLiteral("{9FCA80FF-0924-4211-8DAC-0DC88EAB2396}"),
                 true);
        return true; // nothing is saved unchecked
    }
}

bool TfrmUser::storeEmployee(const EmployeeValues& v, bool adding)
{
    try {
        if (adding)
            FUserId = int(InsertEmployee(FDm.fdc1, v));
        else if (FAdminRow)
            UpdateEmployeePassword(FDm.fdc1, FUserId, v.password);
        else
            UpdateEmployee(FDm.fdc1, FUserId, v);
    } catch (...) {
        LogError(adding ? QStringLiteral("{81025701-4D18-4BE5-A278-5A0DD6868458}")
                        : QStringLiteral("{4FA4654C-F477-4327-A199-1414FC78DCC9}"),
                 true);
        return false;
    }
    // The caller finds the saved row in the refreshed list.
    bool refreshed = true;
    try {
        FDm.fdqUsersByFilter.refresh();
    } catch (...) {
        // A failed refresh does not undo the save; it is logged after the signal and the save
        // still counts as done.
        refreshed = false;
    }
    emit usersRefreshed(); // before any box, so the grid never paints rows that are gone
    if (!refreshed)
        LogError(QStringLiteral("{C5A6FA99-DBCE-4664-BB1E-797A49AA81B2}"), true);
    return true;
}

void TfrmUser::extendList(QComboBox* box, const QString& text, const QString& fileName)
{
    // Entries of two characters or fewer are skipped. So is any entry already in the box, found by
    // a case-insensitive exact match.
    if (text.size() <= 2 || box->findText(text, Qt::MatchFixedString) >= 0)
        return;
    QStringList list = ComboItems(box);
    KeepLastItems(&list, kListLimit);
    list << text;
    setItems(box, list);
    // The file receives the box's items after sorting, so it stays sorted too.
    SaveListFile(fileName, ComboItems(box));
}
