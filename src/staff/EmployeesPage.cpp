/*
 * Runs the employees page. The search box drives OpenEmployeeSearch on the data module's
 * fdqUsersByFilter, whose rows one DbGridModel shows in the users grid. A second model shows
 * fdqUserToolsByUserId, the tools issued to the selected employee. The query's current record is
 * the selected employee: grid clicks and row changes move it through syncCurrentRow, and after
 * each reload selectCurrentRecord moves the grid back onto it. ShowUserInfo fills the details from
 * that record and then loads the tools. Adding and editing go through a shared TfrmUser editor,
 * and deleting is refused while tools remain issued. The right panel's width stays pending until
 * the splitter can take it.
 */
#include "staff/EmployeesPage.h"

#include "catalogue/GridColumns.h"

#include "ui_EmployeesPage.h"

#include "catalogue/DbGridModel.h"
#include "catalogue/InfoViews.h"
#include "catalogue/KeyFilters.h"
#include "core/Dialogs.h"
#include "core/DisplayText.h"
#include "core/LogError.h"
#include "core/Messages.h"
#include "core/TConfig.h"
#include "data/ScratchStatements.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "staff/EmployeeStatements.h"
#include "staff/FUser.h"

#include <QHeaderView>
#include <QMenu>
#include <QSplitter>

namespace
{
const QString kSettings = QStringLiteral("Settings");
const QString kUserInfoViewText = QStringLiteral("UserInfoViewText");

// A null menu or a missing item gives null, so the constructor simply skips connecting any item
// that a menu lacks.
QAction* menuAction(const QMenu* menu, const char* name)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

bool hasCurrentRecord(const TDbQuery& query)
{
    // Every handler that reads the selected employee's fields checks this first: the query must be
    // open, have rows and sit on a non-negative record.
    return query.active() && !query.isEmpty() && query.recNo() >= 0;
}
} // namespace

void SetupGridColumnsFromLists(QTableView* grid, DbGridModel* model, const QString& names,
                               const QString& captions)
{
    // With no open query there are no columns to match the names against, so nothing is changed.
    if (!model->query() || !model->query()->active())
        return;
    const QStringList nameList = names.split(QLatin1Char(','));
    const QStringList captionList = captions.split(QLatin1Char(','));
    // For example, five names with four captions leave the grid as it was. Each entry is trimmed,
    // so lists written with ", " still match.
    if (nameList.size() != captionList.size())
        return;
    FieldList items;
    for (int i = 0; i < nameList.size(); ++i)
        items.emplace_back(nameList[i].trimmed(), captionList[i].trimmed());
    SetupGridColumns(grid, model, items, QStringLiteral("{6E32C8FD-B84E-445C-948A-B6419E18EAE6}"));
}

const int TEmployeesPage::kDefaultInfoPanelWidth;

TEmployeesPage::TEmployeesPage(Tdm1& dm, TConfig& config, const TUser& currentUser, QMenu* pmUsers,
                               QMenu* pmUserInfo, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TEmployeesPage>()), FDm(dm), FConfig(config),
      FCurrentUser(currentUser), FPmUsers(pmUsers), FPmUserInfo(pmUserInfo),
      FUsersModel(new DbGridModel(this)), FToolsModel(new DbGridModel(this))
{
    ui->setupUi(this);
    // The grid half takes all the stretch and the details half none, so resizing the page widens
    // only the grid.
    ui->splUser->setStretchFactor(0, 1);
    ui->splUser->setStretchFactor(1, 0);
    SetInfoPanelWidth(kDefaultInfoPanelWidth);
    InstallTextKeyFilter(ui->edtPoisk);
    // Every keystroke triggers the action, so the search reruns on each change of the text.
    connect(ui->edtPoisk, &QLineEdit::textChanged, ui->actSelectUsersByFilter, &QAction::trigger);
    connect(ui->actSelectUsersByFilter, &QAction::triggered, this,
            &TEmployeesPage::actSelectUsersByFilterExecute);

    // Both grids get the same header setup, and each header's clicks reach titleClick with its own
    // grid and model.
    for (QTableView* grid : {ui->dbgrdhUsers, ui->dbgrdhUserTools}) {
        grid->setModel(grid == ui->dbgrdhUsers ? FUsersModel : FToolsModel);
        grid->verticalHeader()->hide();
        grid->setTabKeyNavigation(false);
        grid->horizontalHeader()->setSectionsClickable(true);
        grid->horizontalHeader()->setSectionsMovable(false);
        DbGridModel* model = grid == ui->dbgrdhUsers ? FUsersModel : FToolsModel;
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, grid, model](int column) { titleClick(grid, model, column); });
    }
    // Keyboard moves in the users grid move the query's record too; only a click also refreshes
    // the details.
    connect(ui->dbgrdhUsers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { syncCurrentRow(current); });
    connect(ui->dbgrdhUsers, &QTableView::clicked, this, [this](const QModelIndex& index) {
        syncCurrentRow(index);
        ShowUserInfo();
    });
    connect(ui->dbgrdhUsers, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        syncCurrentRow(index);
        mniUserEditClick(); // for everyone who sees the page; the editor guards the save
    });
    connect(ui->dbgrdhUsers, &QTableView::customContextMenuRequested, this, &TEmployeesPage::pmUsersPopup);

    if (QAction* add = menuAction(FPmUsers, "mniUserAdd"))
        connect(add, &QAction::triggered, this, &TEmployeesPage::mniUserAddClick);
    if (QAction* edit = menuAction(FPmUsers, "mniUserEdit"))
        connect(edit, &QAction::triggered, this, &TEmployeesPage::mniUserEditClick);
    if (QAction* remove = menuAction(FPmUsers, "mniUserDelete"))
        connect(remove, &QAction::triggered, this, &TEmployeesPage::mniUserDeleteClick);

    // Both details views, text and table, open the same details pop-up menu.
    for (QWidget* view : std::initializer_list<QWidget*>{ui->mmoUserInfo, ui->lstUserInfo})
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& position) {
            if (FPmUserInfo)
                FPmUserInfo->exec(view->mapToGlobal(position));
        });
    ui->lstUserInfo->setColumnWidth(0, 129);
    ui->lstUserInfo->setColumnWidth(1, 185);
    // The text view is the default when the setting has not been saved yet.
    applyInfoView(FConfig.Ini()->readBool(kSettings, kUserInfoViewText, true));
}

int TEmployeesPage::InfoPanelWidth() const
{
    // A pending width is reported as asked for. Otherwise the splitter's second size is returned,
    // or 0 if it has fewer than two sizes.
    return FPendingInfoWidth > 0 ? FPendingInfoWidth : ui->splUser->sizes().value(1);
}

void TEmployeesPage::SetInfoPanelWidth(int width)
{
    FPendingInfoWidth = width;
    applyInfoPanelWidth();
}

// A splitter that is not laid out yet scales the sizes it is given, so the
// width waits until the page has its real size.
void TEmployeesPage::applyInfoPanelWidth()
{
    QSplitter* splitter = ui->splUser;
    // Example: a splitter 1000 wide with a 5-pixel handle has 995 available, and a pending 640
    // gives sizes 355 and 640. If 640 or less were available, the width would stay pending until a
    // later resize or show.
    const int available = splitter->width() - splitter->handleWidth();
    if (FPendingInfoWidth <= 0 || !splitter->isVisible() || available <= FPendingInfoWidth)
        return;
    // The left half takes the rest; its stretch keeps the right width on later resizing.
    splitter->setSizes({available - FPendingInfoWidth, FPendingInfoWidth});
    // Clearing the pending width stops later resizes from undoing a width the user drags to.
    FPendingInfoWidth = 0;
}

void TEmployeesPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyInfoPanelWidth();
}

void TEmployeesPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyInfoPanelWidth();
}

TEmployeesPage::~TEmployeesPage()
{
    // frmUser is cleared only when it points at the editor this page made, so it is not left
    // pointing at that editor once the page goes.
    if (frmUser == FOwnEditor)
        frmUser = nullptr;
}

TfrmUser* TEmployeesPage::editor()
{
    // An existing frmUser is reused; an editor is made here only when none exists yet.
    if (!frmUser) {
        FOwnEditor = new TfrmUser(FDm, FConfig, FCurrentUser, this);
        frmUser = FOwnEditor;
    }
    // editor() runs on every add and edit; UniqueConnection stops repeated calls from stacking
    // connections that would reload the grid several times per refresh.
    connect(frmUser, &TfrmUser::usersRefreshed, this, &TEmployeesPage::usersChanged, Qt::UniqueConnection);
    return frmUser;
}

void TEmployeesPage::actSelectUsersByFilterExecute()
{
    SearchUsers();
}

void TEmployeesPage::SearchUsers()
{
    // Without a connection the grid keeps whatever it showed before.
    if (!FDm.fdCon1.connected())
        return;
    TDbQuery& q = FDm.fdqUsersByFilter;
    const QString text = ui->edtPoisk->text().trimmed();
    const bool admin = FCurrentUser.IsAdministrator();
    // Painting is held off while the query reopens, and both the success and the failure path turn
    // it back on.
    ui->dbgrdhUsers->setUpdatesEnabled(false);
    try {
        // The administrator always sees the administrator's own row.
        OpenEmployeeSearch(q, text, admin);
    } catch (...) {
        // On failure the query is closed and the model reattached, so the grid shows no rows
        // instead of stale ones before the error is logged.
        q.close();
        usersChanged();
        ui->dbgrdhUsers->setUpdatesEnabled(true);
        LogError(QStringLiteral("{73CDFF98-DA4B-4ACB-ABD4-3E8BFD84594F}"), true);
        return;
    }
    usersChanged();
    ui->dbgrdhUsers->setUpdatesEnabled(true);
}

void TEmployeesPage::usersChanged()
{
    // The model is given the query again even when it is the same one, so it takes up the reopened
    // rows. Setting up the columns clears the sort, and the selection then follows the query's
    // record.
    FUsersModel->setQuery(&FDm.fdqUsersByFilter);
    SetupGridColumnsFromLists(ui->dbgrdhUsers, FUsersModel,
                              QStringLiteral("UFIO, UTabNomer, UPosition, UStatus, UWorkPlace"),
                              Msg(QStringLiteral("Ф.И.О., Таб. номер, Должность, Статус, Место работы"),
                                  QStringLiteral("Full name, Number, Position, Status, WorkPlace")));
    selectCurrentRecord();
}

void TEmployeesPage::selectCurrentRecord()
{
    const TDbQuery* q = FUsersModel->query();
    if (!q || !hasCurrentRecord(*q))
        return;
    // Once the grid is sorted, the model row can differ from the record number; rowOf maps one to
    // the other. logicalIndex(0) is the column shown first.
    const int row = FUsersModel->rowOf(q->recNo());
    const int column = ui->dbgrdhUsers->horizontalHeader()->logicalIndex(0);
    if (row >= 0 && column >= 0)
        ui->dbgrdhUsers->setCurrentIndex(FUsersModel->index(row, column));
}

void TEmployeesPage::syncCurrentRow(const QModelIndex& index)
{
    // This is the reverse mapping: recordAt turns the view's row into the query record to move to.
    if (index.isValid() && FUsersModel->query())
        FUsersModel->query()->moveTo(FUsersModel->recordAt(index.row()));
}

void TEmployeesPage::titleClick(QTableView* grid, DbGridModel* model, int column)
{
    const TDbQuery* q = model->query();
    // Header clicks on an empty or closed grid, or on a column outside the model, are ignored.
    if (!q || !hasCurrentRecord(*q) || column < 0 || column >= model->columnCount())
        return;
    model->cycleSort(column);
    if (grid == ui->dbgrdhUsers)
        selectCurrentRecord(); // the row stays the current one wherever the sort puts it
    grid->viewport()->update();
}

void TEmployeesPage::ShowUserInfo()
{
    // Both views are cleared first, so with no employee selected the details are empty rather than
    // the previous employee's.
    ui->mmoUserInfo->clear();
    ui->lstUserInfo->clear();
    if (!hasCurrentRecord(FDm.fdqUsersByFilter))
        return;
    const TDbQuery& q = FDm.fdqUsersByFilter;
    try {
        // One static table of captions and field names in display order feeds both the text and
        // the table view.
        static const struct {
            const char* ru;
            const char* en;
            const char* field;
        } kRows[] = {
            {"Ф.И.О.: ", "Full name.: ", "UFIO"},
            {"Табельный №: ", "Employee ID: ", "UTabNomer"},
            {"Должность: ", "Position: ", "UPosition"},
            {"Место работы: ", "Place of work: ", "UWorkPlace"},
            {"Статус: ", "Status: ", "UStatus"},
            {"Дта создания: ", "Date of creation: ", "UDateCreation"},
        };
        InfoLines lines;
        for (const auto& row : kRows)
            lines.emplace_back(Msg(QString::fromUtf8(row.ru), QString::fromUtf8(row.en)),
                               DisplayText(q.value(QLatin1String(row.field))));
        FillInfoViews(ui->mmoUserInfo, ui->lstUserInfo, lines, QString()); // the captions end in ": "
        FitInfoScrollBar(ui->mmoUserInfo, int(lines.size()));
    } catch (...) {
        LogError(QStringLiteral("{693C8E89-2CEB-4BD4-91CB-08D6972DF95D}"), true);
        return;
    }
    // The tools load only after the details succeeded; a failure in the details leaves the tools
    // grid unchanged.
    LoadUserTools();
}

void TEmployeesPage::LoadUserTools()
{
    if (!hasCurrentRecord(FDm.fdqUsersByFilter))
        return;
    TDbQuery& q = FDm.fdqUserToolsByUserId;
    ui->dbgrdhUserTools->setUpdatesEnabled(false);
    try {
        // Reading UserId can throw as well, so it sits inside the same try as the open.
        const qint64 userId = FDm.fdqUsersByFilter.asInteger(QStringLiteral("UserId"));
        OpenIssuedTools(q, userId);
    } catch (...) {
        // This follows the same failure pattern as SearchUsers: the grid is left empty and
        // painting is turned back on before logging.
        q.close();
        FToolsModel->setQuery(&q);
        ui->dbgrdhUserTools->setUpdatesEnabled(true);
        LogError(QStringLiteral("{FE3E33AD-778A-4E85-8D97-504B9405143C}"), true);
        return;
    }
    FToolsModel->setQuery(&q);
    ui->dbgrdhUserTools->setUpdatesEnabled(true);
    // Columns are set up only after a successful open; on a closed query SetupGridColumnsFromLists
    // would change nothing anyway.
    SetupGridColumnsFromLists(
        ui->dbgrdhUserTools, FToolsModel, QStringLiteral("Article, Tip, DateOper, KolvoVidano"),
        Msg(QStringLiteral("Артикул, Тип, Дата, Кол-во"), QStringLiteral("Article, Type, Date, Quantity")));
}

void TEmployeesPage::applyInfoView(bool text)
{
    ui->mmoUserInfo->setVisible(text);
    ui->lstUserInfo->setVisible(!text);
    // Only the menu item that matches the view now shown is checked here.
    if (QAction* item = menuAction(FPmUserInfo, text ? "mniUserInfoViewText" : "mniUserInfoViewTable"))
        item->setChecked(true);
}

void TEmployeesPage::SetInfoTextView(bool text)
{
    applyInfoView(text);
    // The view is applied first and then saved under the same key that the constructor reads back.
    FConfig.Ini()->writeBool(kSettings, kUserInfoViewText, text);
}

void TEmployeesPage::pmUsersPopup(const QPoint& position)
{
    // Until SetUsersMenuAttached(true) is called, right-clicking the grid opens nothing.
    if (!FUsersMenuAttached || !FPmUsers)
        return;
    const QModelIndex index = ui->dbgrdhUsers->indexAt(position);
    // A right-click outside any row keeps the current record, and the menu then acts on it.
    if (index.isValid()) {
        ui->dbgrdhUsers->setCurrentIndex(index);
        syncCurrentRow(index);
    }
    ShowUserInfo(); // the menu acts on the row it was opened for
    FPmUsers->exec(ui->dbgrdhUsers->viewport()->mapToGlobal(position));
}

void TEmployeesPage::locateUser(int userId)
{
    // Non-positive ids are ignored, and so is a closed query.
    if (userId <= 0)
        return;
    TDbQuery& q = FDm.fdqUsersByFilter;
    if (!q.active())
        return;
    const int column = q.fieldIndex(QStringLiteral("UserId"));
    // This is a linear scan over all records comparing UserId. If no row matches, the current
    // record stays put and the grid just reselects it.
    for (int row = 0; column >= 0 && row < q.recordCount(); ++row) {
        if (q.valueAt(row, column).toLongLong() == userId) {
            q.moveTo(row);
            break;
        }
    }
    selectCurrentRecord();
}

void TEmployeesPage::mniUserAddClick()
{
    TfrmUser* form = editor();
    form->SetMode(QStringLiteral("Add"));
    form->exec();
    // If the editor reports a positive UserId, that employee becomes the current row before the
    // details are refreshed.
    locateUser(form->UserId());
    ShowUserInfo();
}

void TEmployeesPage::mniUserEditClick()
{
    // Editing needs a selected employee; with none, the editor is not opened.
    if (!hasCurrentRecord(FDm.fdqUsersByFilter))
        return;
    TfrmUser* form = editor();
    form->SetMode(QStringLiteral("Edit"));
    form->exec();
    // A changed name may move the row in the list: keep the employee just edited current.
    locateUser(form->UserId());
    ShowUserInfo();
}

void TEmployeesPage::mniUserDeleteClick()
{
    if (!hasCurrentRecord(FDm.fdqUsersByFilter))
        return;
    TDbQuery& users = FDm.fdqUsersByFilter;
    QString fio, tabNomer, login;
    qint64 userId = 0;
    // The name and number are copied before deleting, because after users.refresh() the current
    // record no longer holds this employee, yet the final message still needs them.
    try {
        fio = users.asString(QStringLiteral("UFIO"));
        tabNomer = users.asString(QStringLiteral("UTabNomer"));
        userId = users.asInteger(QStringLiteral("UserId"));
        login = users.asString(QStringLiteral("ULogin"));
    } catch (...) {
        LogError(QStringLiteral("{17FDA50A-54F0-497E-99B8-9887273D5AE2}"), true);
        return;
    }
    // The administrator's login can never be deleted from this page.
    if (login == kAdministratorLogin) {
        ShowMessage(Msg(QStringLiteral("Этого пользователя нельзя удалить."),
                        QStringLiteral("This user cannot be deleted.")));
        return;
    }
    const std::optional<qint64> issued =
        CountRows(FDm.fdq1, IssuedToolsCountSql(), {{QStringLiteral("pOperatorId"), userId}},
                  QStringLiteral("{58F6B94B-832D-4D4A-9A4E-17485BCADCEB}"),
                  QStringLiteral("{B9B48E54-B0E3-42EE-9F1B-13093FF973D2}"));
    // An empty result means there is no count, and the delete stops here.
    if (!issued)
        return;
    // Any issued tool blocks the delete. For example, with 3 issued the user is only asked whether
    // to go to them; a yes emits showIssuedTools, and either answer returns without deleting.
    if (*issued > 0) {
        if (AskYesNo(Msg(QStringLiteral("Нельзя удалить сотрудника за которым числится инструмент.\r\n"
                                        "Хотите принять решения по инструменту сейчас?"),
                         QStringLiteral("You cant delete an employee who is assigned a tool.\r\n"
                                        "Do you want to make decisions on the instrument now?"))))
            emit showIssuedTools(int(userId));
        return;
    }
    if (!AskYesNo(Msg(QStringLiteral("Удалить сотрудника?\r\nФ.И.О.: ") + fio +
                          QStringLiteral("\r\nТаб. номер: ") + tabNomer,
                      QStringLiteral("Delete an employee?\r\nFull name: ") + fio +
                          QStringLiteral("\r\nEmployee ID: ") + tabNomer)))
        return;
    // The flag lets usersChanged run on both paths before any error is logged.
    bool failed = false;
    try {
        DeleteEmployee(FDm.fdc1, userId);
        // Refreshing reloads the search rows, so the deleted employee leaves the query.
        users.refresh();
    } catch (...) {
        failed = true;
    }
    usersChanged(); // before any box, so the grid never paints rows that are gone
    if (failed) {
        LogError(QStringLiteral("{4F17D45E-9FA6-4FA0-9033-EF4391BE12FB}"), true);
        return;
    }
    ShowMessage(Msg(QStringLiteral("Сотрудник ") + fio + QStringLiteral(" удален."),
                    QStringLiteral("Employee ") + fio + QStringLiteral(" has been deleted.")));
    // The details now show whichever record is current after the refresh.
    ShowUserInfo();
}
