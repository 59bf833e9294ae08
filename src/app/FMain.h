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
class TToolEditor;

namespace Ui
{
class TfrmMain;
}

// The main window: menus, the catalogue and employees pages, status bar.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    Ui::TfrmMain* form() const { return ui.get(); }
    QString statusText(int panel) const;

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

    TCataloguePages* cataloguePages() const { return FPages; }
    TEmployeesPage* employeesPage() const { return FEmployees; }
    // The employee's issued tools on the issued page (a refused delete's offer).
    void ShowIssuedToolsOf(int userId);
    // Makes a catalogue page active and refreshes as a tab change does.
    void ShowCataloguePage(int page);

    // Scanning: the serial scanner, the phone server, the webcam.
    TScanCommands* scanCommands() const { return FScan; }
    // The code dialog hands itself over while it exists (null when gone).
    void SetCodeScanWaiter(ICodeScanWaiter* waiter);
    // Switches the main window's camera off (before the code dialog opens).
    void StopWebScan();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    void FormDestroy();
    void ApplyUserRights();
    void setStatusText(int panel, const QString& text);
    void connectCommands();
    void createFilterPanel();
    void createCataloguePages();
    void createToolEditor();

    void mniToolInfoViewTextClick();
    void mniToolInfoViewTableClick();
    void mniUserInfoViewTextClick();
    void mniUserInfoViewTableClick();
    void mniSerchWebScanClick();

    std::unique_ptr<Ui::TfrmMain> ui;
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
