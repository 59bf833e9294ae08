#pragma once

#include <QWidget>

#include <memory>

class DbGridModel;
class QMenu;
class QTableView;
class TConfig;
class TUser;
class Tdm1;
class TfrmUser;

namespace Ui
{
class TEmployeesPage;
}

// The page "Сотрудники": the employee search and grid, the selected
// employee's details and issued tools, and adding, changing and deleting
// employees through the editor.
class TEmployeesPage : public QWidget
{
    Q_OBJECT
public:
    // pmUsers: the grid's pop-up menu (mniUserAdd, mniUserEdit, mniUserDelete);
    // pmUserInfo: the details' pop-up menu (mniUserInfoViewText, mniUserInfoViewTable).
    TEmployeesPage(Tdm1& dm, TConfig& config, const TUser& currentUser, QMenu* pmUsers, QMenu* pmUserInfo,
                   QWidget* parent = nullptr);
    ~TEmployeesPage() override;

    // Runs the employees query for the search text (on entering the page and on every change).
    void SearchUsers();
    // The grid's pop-up menu only for the administrator and storekeepers.
    void SetUsersMenuAttached(bool attached) { FUsersMenuAttached = attached; }
    // Width of the right half (details and issued tools) beside the splitter.
    // The default shows the details and every column of the issued tools.
    static constexpr int kDefaultInfoPanelWidth = 640;
    int InfoPanelWidth() const;
    void SetInfoPanelWidth(int width);
    // Details as text (true) or as a table; remembered in the settings.
    void SetInfoTextView(bool text);

    // The current employee's details, then the tools issued to them.
    void ShowUserInfo();
    void LoadUserTools();

    void mniUserAddClick();
    void mniUserEditClick();
    void mniUserDeleteClick();

signals:
    // The delete refusal's offer accepted: show this employee's issued tools on the catalogue's issued page.
    void showIssuedTools(int userId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyInfoPanelWidth();
    void actSelectUsersByFilterExecute();
    void usersChanged();
    void selectCurrentRecord();
    void locateUser(int userId);
    void syncCurrentRow(const QModelIndex& index);
    void pmUsersPopup(const QPoint& position);
    void titleClick(QTableView* grid, DbGridModel* model, int column);
    void applyInfoView(bool text);
    TfrmUser* editor();

    std::unique_ptr<Ui::TEmployeesPage> ui;
    Tdm1& FDm;
    TConfig& FConfig;
    const TUser& FCurrentUser;
    QMenu* FPmUsers;
    QMenu* FPmUserInfo;
    DbGridModel* FUsersModel;
    DbGridModel* FToolsModel;
    TfrmUser* FOwnEditor = nullptr; // made here when the program made none
    bool FUsersMenuAttached = false;
    int FPendingInfoWidth = 0; // a width not applied yet: the page was not laid out
};

// Shows, titles and orders a grid's columns from a list of field names and a
// parallel list of captions (both comma-separated): listed fields in list
// order, every other column hidden, widths fitted within 40-400 plus 12.
// Lists of different lengths change nothing. Clears the sort.
void SetupGridColumnsFromLists(QTableView* grid, DbGridModel* model, const QString& names,
                               const QString& captions);
