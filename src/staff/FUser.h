#pragma once

#include "core/Messages.h"

#include <QDialog>

#include <memory>

class QComboBox;
struct EmployeeValues;
class TConfig;
class TUser;
class Tdm1;

namespace Ui
{
class TfrmUser;
}

// The employee editor: adds an employee, or changes the current row of the
// employees query; of the administrator's row only the password.
class TfrmUser : public QDialog
{
    Q_OBJECT
public:
    TfrmUser(Tdm1& dm, TConfig& config, const TUser& currentUser, QWidget* parent = nullptr);
    ~TfrmUser() override;

    // "Add" or "Edit", set by the caller before showing; emptied at close.
    QString Mode() const { return FMode; }
    void SetMode(const QString& mode) { FMode = mode; }
    // The employee being changed or just added; 0 when there is none.
    int UserId() const { return FUserId; }

    void FormShow();
    void btnAddClick();
    void btnOtmenaClick();

signals:
    // The employees query ran again after a save: its rows may have changed.
    void usersRefreshed();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormClose();
    void SaveEmployee();
    bool loginTaken(const QString& login, bool adding);
    bool storeEmployee(const EmployeeValues& v, bool adding);
    bool mayChangeRow() const;
    bool acceptedTexts();
    QString statusText() const;
    void resetControls();
    void loadRow();
    static void extendList(QComboBox* box, const QString& text, const QString& fileName);

    std::unique_ptr<Ui::TfrmUser> ui;
    Tdm1& FDm;
    TConfig& FConfig;
    const TUser& FCurrentUser;
    QString FMode;
    int FUserId = 0;
    bool FAdminRow = false; // the row shown is the administrator's
    TMsg FMsg;
};

extern TfrmUser* frmUser;

// Whether the user may add and change employees: the administrator or a storekeeper.
bool MayManageEmployees(const TUser& user);
