#pragma once

#include "core/Messages.h"

#include <QMainWindow>

#include <memory>

class ICodeScanWaiter;
class QLabel;
class TCataloguePages;
class TEmployeesPage;
class TFilterPanel;
class TScanCommands;
class TConfig;
class TToolEditor;
class TUser;
class Tdm1;

namespace Ui
{
class TfrmMain;
}

// The main window: menus, the catalogue and employees pages, status bar.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    // The data module, the settings and the current user belong to the
    // program entry and outlive the window.
    TfrmMain(Tdm1& dm, TConfig& config, TUser& currentUser, QWidget* parent = nullptr);
    ~TfrmMain() override;

    void LoadMainOptions();
    void SaveMainOptions();

    // Menu commands.
    void mniLoginClick();
    void mnifrmMainCloseClick();
    void mniAboutClick();
    void pgcMainChange();
    void statBarClick(const QPoint& position);
    void statBarMouseLeave();
    void SelectToolsByFilter();

    // The employee's issued tools on the issued page (a refused delete's offer).
    void ShowIssuedToolsOf(int userId);
    // Makes a catalogue page active and refreshes as a tab change does.
    void ShowCataloguePage(int page);

    // The code dialog hands itself over while it exists (null when gone).
    void SetCodeScanWaiter(ICodeScanWaiter* waiter);
    // Switches the main window's camera off (before the code dialog opens).
    void StopWebScan();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormCloseQuery();
    void FormDestroy();
    void ApplyUserRights();
    void setStatusText(int panel, const QString& text);
    void connectCommands();
    void createFilterPanel();
    void createCataloguePages();
    void createToolEditor();
    TEmployeesPage& employees();

    void mniToolInfoViewTextClick();
    void mniToolInfoViewTableClick();
    void mniUserInfoViewTextClick();
    void mniUserInfoViewTableClick();
    void mniSerchWebScanClick();

    std::unique_ptr<Ui::TfrmMain> ui;
    Tdm1& FDm;
    TConfig& FConfig;
    TUser& FCurrentUser;
    QLabel* FStatusPanel0 = nullptr;
    QLabel* FStatusPanel1 = nullptr;
    TFilterPanel* FFilter = nullptr;
    TCataloguePages* FPages = nullptr;
    TToolEditor* FEditor = nullptr;
    TEmployeesPage* FEmployees = nullptr;
    TScanCommands* FScan = nullptr;
    // Options are loaded by a login; until then the window holds design-time
    // states, which must not overwrite the stored ones at close.
    bool FOptionsLoaded = false;
    TMsg FMsg;
};

extern TfrmMain* frmMain;
