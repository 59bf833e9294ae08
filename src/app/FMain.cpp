/*
 * Builds the main window around a data module, settings and current user that it only references,
 * and wires the filter panel, catalogue pages, tool editor, employees page and scanning commands
 * to the menus. The constructor creates the filter panel first, because the pages and the editor
 * take it, and calls FormCreate last to connect to the database and start the scan sources. Filter
 * changes reach SelectToolsByFilter through a query coalescer, while the pages and the editor
 * connect to it directly. A login applies the user's rights, loads the stored options and only
 * then shows the main panel. Closing saves options only if a login loaded them.
 */
#include "app/FMain.h"

#include "ui_FMain.h"

#include "app/CodeCommands.h"
#include "app/ConnectionInfoPanel.h"
#include "app/FastButtons.h"
#include "app/GridExportCommand.h"
#include "app/MaintenanceCommands.h"
#include "app/PurchaseListCommands.h"
#include "app/QtTranslations.h"
#include "app/QueryCoalescer.h"
#include "app/ScanCommands.h"
#include "app/StockCommands.h"
#include "catalogue/CataloguePages.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/FilterPanel.h"
#include "catalogue/ToolEditor.h"
#include "catalogue/ToolInfoPanel.h"
#include "core/Dialogs.h"
#include "core/TConfig.h"
#include "data/Archive.h"
#include "data/ConnectDatabase.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "data/ToolTypes.h"
#include "data/UserRights.h"
#include "staff/EmployeesPage.h"
#include "staff/FLogin.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

TfrmMain* frmMain = nullptr;

namespace
{
// Shown in the about box, in both language versions of its text.
const QString kSiteAddress = QStringLiteral("https://kervala.ru");
const QString kContactAddress = QStringLiteral("kervala@kervala.ru");
} // namespace

// Order matters: ConnectStockCommands, ConnectPurchaseList and ConnectGridExport need FPages and
// FFilter, so they run after the create* calls, and FormCreate runs last so the database connects
// with every part already wired.
TfrmMain::TfrmMain(Tdm1& dm, TConfig& config, TUser& currentUser, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TfrmMain>()), FDm(dm), FConfig(config),
      FCurrentUser(currentUser)
{
    ui->setupUi(this);
    // Panel 0 is exactly 100 px wide, and statBarClick relies on that width to treat clicks with x
    // from 0 to 100 as clicks on it.
    FStatusPanel0 = new QLabel(ui->statBar);
    FStatusPanel0->setObjectName(QStringLiteral("statBarPanel0"));
    FStatusPanel0->setFixedWidth(100);
    FStatusPanel0->setAlignment(Qt::AlignCenter);
    FStatusPanel0->setTextFormat(Qt::PlainText);
    FStatusPanel1 = new QLabel(ui->statBar);
    FStatusPanel1->setObjectName(QStringLiteral("statBarPanel1"));
    FStatusPanel1->setFixedWidth(300);
    FStatusPanel1->setTextFormat(Qt::PlainText); // the user's name, as typed by anyone
    ui->statBar->addWidget(FStatusPanel0);
    ui->statBar->addWidget(FStatusPanel1);
    // Routes the status bar's mouse release and leave events to statBarClick and statBarMouseLeave
    // through eventFilter.
    ui->statBar->installEventFilter(this);
    // Splitter sizes act as relative weights here, so the small first value keeps the side panel
    // narrow and the main part takes most of the width.
    ui->splLeft->setSizes({360, 10000});
    ui->splRight->setSizes({10000, 320});
    createFilterPanel();
    createCataloguePages();
    createToolEditor();
    ConnectStockCommands(*this, *FPages, FDm);
    connectCommands();
    ConnectPurchaseList(
        ui->mniZakupkaCreate, ui->chkOnlyRedLine, FFilter, FPages, &FDm, [this] { SelectToolsByFilter(); },
        this);
    ConnectGridExport(
        {ui->mniSkladExport, ui->mniVidanoCSV, ui->mniPeretochkaCSV, ui->mniSpisanoCSV, ui->mniZakupkaCSV},
        FPages, ui->dbgrdhTools, this);
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

void TfrmMain::createFilterPanel()
{
    // The filter panel sits in the left panel, but its three bars are moved into the tools layout
    // and into the Sklad and Vidano tabs.
    FFilter = new TFilterPanel(FDm, FConfig, ui->pnlLeft);
    ui->layLeft->addWidget(FFilter);
    ui->layTools->insertWidget(0, FFilter->FastButtonBar());
    // The static_cast assumes the tab's layout is a box layout; any other layout type would make
    // this call undefined.
    static_cast<QBoxLayout*>(ui->tsSklad->layout())->insertWidget(0, FFilter->StockOptionsBar());
    static_cast<QBoxLayout*>(ui->tsVidano->layout())->insertWidget(0, FFilter->MovementBar());
    for (QWidget* bar : {FFilter->FastButtonBar(), FFilter->StockOptionsBar(), FFilter->MovementBar()})
        bar->show();
    // The panel's article items go before the scan search item, followed by a separator, in the
    // left panel's context menu.
    ui->pmFilter->insertActions(ui->mniSerchScan->menuAction(), FFilter->ArticleMenuItems());
    ui->pmFilter->insertSeparator(ui->mniSerchScan->menuAction());
    // Runs after the filter panel exists, because it searches all children of the window,
    // including the panel's buttons.
    SetupFastButtons(this);

    // Filter changes go through the coalescer's request instead of straight to
    // SelectToolsByFilter; requests from the pages and the editor connect directly.
    auto* queryRuns = new TQueryCoalescer([this] { SelectToolsByFilter(); }, this);
    queryRuns->setObjectName(QStringLiteral("catalogueQueryRuns"));
    connect(FFilter, &TFilterPanel::filterChanged, queryRuns, &TQueryCoalescer::request);
    connect(ui->mniClearAll, &QAction::triggered, FFilter, &TFilterPanel::ClearAll);
    connect(ui->mniAllFilter, &QAction::triggered, FFilter, &TFilterPanel::ShowAllFilters);
    // Lets eventFilter open pmFilter on a right-click in the left panel.
    ui->pnlLeft->installEventFilter(this);
}

void TfrmMain::createCataloguePages()
{
    FPages = new TCataloguePages(*this, FFilter, FDm, FConfig, this);
    connect(FPages, &TCataloguePages::queryRequested, this, &TfrmMain::SelectToolsByFilter);
    connect(ui->pgcTools, &QTabWidget::currentChanged, FPages, &TCataloguePages::pgcToolsChange);
    connect(FFilter, &TFilterPanel::toolInfoCleared, FPages, &TCataloguePages::ClearToolInfo);

    // Each page's find items point to the other pages. For example, Sklad's items point to Vidano,
    // Peretochka and Spisano, and Zakupka's point to the other four pages. No item targets
    // Zakupka.
    const std::pair<QAction*, CatalogPage> finds[] = {
        {ui->mniSkladFindVCehu, CatalogPage::Vidano},
        {ui->mniSkladFindVPeretochke, CatalogPage::Peretochka},
        {ui->mniSkladFindVSpisano, CatalogPage::Spisano},
        {ui->mniVidanoFindNaSklade, CatalogPage::Sklad},
        {ui->mniVidanoFindVPeretochke, CatalogPage::Peretochka},
        {ui->mniVidanoFindVSpisano, CatalogPage::Spisano},
        {ui->mniPeretochkaFindNaSklade, CatalogPage::Sklad},
        {ui->mniPeretochkaFindVCehu, CatalogPage::Vidano},
        {ui->mniPeretochkaFindVSpisano, CatalogPage::Spisano},
        {ui->mniSpisanoFindNaSklade, CatalogPage::Sklad},
        {ui->mniSpisanoFindVCehu, CatalogPage::Vidano},
        {ui->mniSpisanoFindVPeretochke, CatalogPage::Peretochka},
        {ui->mniZakupkaFindNaSklade, CatalogPage::Sklad},
        {ui->mniZakupkaFindVCehu, CatalogPage::Vidano},
        {ui->mniZakupkaFindVPeretochke, CatalogPage::Peretochka},
        {ui->mniZakupkaFindVSpisano, CatalogPage::Spisano},
    };
    for (const auto& [item, target] : finds)
        connect(item, &QAction::triggered, FPages, [this, target = target] { FPages->FindOn(target); });

    // The row counts run from 2 to 5. Only a toggle to checked applies one, so unchecking the
    // previous item of the group does nothing.
    const std::pair<QAction*, int> quantityRows[] = {{ui->mniKolvoNew, 2},
                                                     {ui->mniKolvoVCehu, 3},
                                                     {ui->mniKolvoVPeretochke, 4},
                                                     {ui->mniKolvoVSpisano, 5}};
    for (const auto& [item, rows] : quantityRows) {
        connect(item, &QAction::toggled, FPages, [this, rows = rows](bool checked) {
            if (checked)
                FPages->toolInfo()->SetQuantityRows(rows);
        });
    }
    // The initial 5 rows match KolvoVSpisano, the item LoadMainOptions checks by default.
    FPages->toolInfo()->SetQuantityRows(5);
    ui->pnlRight->installEventFilter(this);
}

void TfrmMain::createToolEditor()
{
    // The editor is created after the pages and the filter, which it takes as arguments.
    FEditor = new TToolEditor(*this, FFilter, FPages, FDm, FConfig, this);
    connect(FEditor, &TToolEditor::queryRequested, this, &TfrmMain::SelectToolsByFilter);
    connect(FEditor, &TToolEditor::showOnPage, this,
            [this](CatalogPage page) { ShowCataloguePage(int(page)); });
    // Adding and adding a duplicate start the same editor action; ApplyUserRights controls only
    // the duplicate item's visibility.
    connect(ui->mniToolSkladAdd, &QAction::triggered, FEditor, &TToolEditor::StartAdding);
    connect(ui->mniToolSkladAddDuplicat, &QAction::triggered, FEditor, &TToolEditor::StartAdding);
    connect(ui->mniToolSkladAddNaOsnove, &QAction::triggered, FEditor, &TToolEditor::StartCopy);
    connect(ui->mniToolSkladEdit, &QAction::triggered, FEditor, &TToolEditor::StartChanging);
    connect(ui->mniToolSkladDelete, &QAction::triggered, FEditor, &TToolEditor::DeleteTool);
}

TEmployeesPage& TfrmMain::employees()
{
    // Made when first needed (a login, the page opened): nobody sees it at start.
    if (!FEmployees) {
        // The page is parented to the users tab and given the users and user info menus.
        FEmployees = new TEmployeesPage(FDm, FConfig, FCurrentUser, ui->pmUsers, ui->pmUserInfo, ui->tsUsers);
        ui->layUsers->addWidget(FEmployees);
        FEmployees->show();
        connect(FEmployees, &TEmployeesPage::showIssuedTools, this, &TfrmMain::ShowIssuedToolsOf);
    }
    return *FEmployees;
}

// Hides the filter panels and narrows the filter to the employee before switching pages, so the
// query run by the page change already uses that operator.
void TfrmMain::ShowIssuedToolsOf(int userId)
{
    FFilter->HideFilterPanels(true, true);
    FFilter->SetOperator(userId);
    ShowCataloguePage(int(CatalogPage::Vidano));
}

// The main tab switch happens with signals blocked, so pgcMainChange does not run before
// SetActivePage. It then runs exactly once, explicitly. The blocker's scope restores signals
// before that call.
void TfrmMain::ShowCataloguePage(int page)
{
    {
        const QSignalBlocker mainBlocker(ui->pgcMain);
        ui->pgcMain->setCurrentWidget(ui->tsTools);
    }
    FPages->SetActivePage(CatalogPage(page));
    pgcMainChange();
}

// Does nothing without an open connection. The page and the edit mode come from the pages and the
// editor, not from the filter. FPages learns of the query only when the select reports success.
void TfrmMain::SelectToolsByFilter()
{
    if (!FDm.fdCon1.connected())
        return;
    FilterState state = FFilter->ReadState();
    state.page = FPages->ActivePage();
    state.editMode = FEditor->Editing();
    if (::SelectToolsByFilter(FDm, state))
        FPages->QueryOpened(FConfig, FFilter->TypeIndex());
}

void TfrmMain::connectCommands()
{
    connect(ui->mniLogin, &QAction::triggered, this, &TfrmMain::mniLoginClick);
    connect(ui->mnifrmMainClose, &QAction::triggered, this, &TfrmMain::mnifrmMainCloseClick);
    connect(ui->mniAbout, &QAction::triggered, this, &TfrmMain::mniAboutClick);
    connect(ui->pgcMain, &QTabWidget::currentChanged, this, &TfrmMain::pgcMainChange);
    connect(ui->mniToolInfoViewText, &QAction::triggered, this, &TfrmMain::mniToolInfoViewTextClick);
    connect(ui->mniToolInfoViewTable, &QAction::triggered, this, &TfrmMain::mniToolInfoViewTableClick);
    connect(ui->mniUserInfoViewText, &QAction::triggered, this, &TfrmMain::mniUserInfoViewTextClick);
    connect(ui->mniUserInfoViewTable, &QAction::triggered, this, &TfrmMain::mniUserInfoViewTableClick);
    connect(ui->mniSerchWebScan, &QAction::triggered, this, &TfrmMain::mniSerchWebScanClick);
    // The code command first switches the main window's camera off through StopWebScan.
    ConnectCodeCommands(ui->mniQRСode, [this] { StopWebScan(); });
    // The maintenance commands are parented to the window and get a reconnect callback whose flag
    // asks for an exclusive connection.
    new TMaintenanceCommands(
        ui->mniSQLFileExecute, FDm,
        [this](bool exclusive) { return ConnectDatabase(FDm, FConfig, exclusive); }, this);
}

// Only 0 selects the first panel; any other value writes to the second.
void TfrmMain::setStatusText(int panel, const QString& text)
{
    (panel == 0 ? FStatusPanel0 : FStatusPanel1)->setText(text);
}

// FormCreate keeps the main panel hidden and the user cleared until a login. If the connection
// fails, it clears panel 0 and returns before the archive move and the scan sources start.
void TfrmMain::FormCreate()
{
    // Numbers are converted with QString::number/toDouble, which always use
    // "." whatever the locale, so there is no process-wide format to set.
    ui->pnlMain->hide();
    FCurrentUser.Clear();
    InstallQtTranslations(FConfig.Lang());
    FScan = new TScanCommands(*this, *FFilter, *FPages, FDm, FConfig);
    // The scan commands are created here and told about the connection attempt before it happens;
    // the same call precedes each reconnect at login.
    FScan->BeforeConnect();
    if (!ConnectDatabase(FDm, FConfig, false)) {
        setStatusText(0, QString());
        return;
    }
    setStatusText(0, QStringLiteral("Connected"));
    MoveOldToolsToArchive(FDm, FConfig);
    FScan->StartScanSources();
}

// Each login hides the main panel and reconnects first. If there is no login form, the dialog is
// skipped and the user validity check decides alone.
void TfrmMain::mniLoginClick()
{
    ui->pnlMain->hide();
    setStatusText(1, QString());
    FScan->BeforeConnect();
    if (!ConnectDatabase(FDm, FConfig, false)) {
        setStatusText(0, QString());
        return;
    }
    setStatusText(0, QStringLiteral("Connected"));
    if (frmLogin)
        frmLogin->exec();
    if (!FCurrentUser.Valid())
        return;
    setStatusText(1, FCurrentUser.FIO());
    // Rights are applied before the options load. This call also creates the employees page the
    // first time, which LoadMainOptions then uses.
    ApplyUserRights();
    InitConfig(FConfig, FDm);
    FillToolTypes(this, FDm);
    FFilter->HideFilterPanels(true, true);
    FFilter->ShowFilterPanels(FConfig.FiltersByItemIndex.value(0));
    // Options load after the tool types are filled and the filter panels are shown, because they
    // reach the filter panel's items by name.
    LoadMainOptions();
    FScan->AfterLogin();
    {
        // One page change below runs the query; switching the pages must not run it as well.
        const QSignalBlocker mainBlocker(ui->pgcMain);
        const QSignalBlocker toolsBlocker(ui->pgcTools);
        ui->pgcMain->setCurrentWidget(ui->tsTools);
        FPages->SetActivePage(CatalogPage::Sklad);
        FFilter->ShowFirstFastButtons();
    }
    pgcMainChange();
    // The main panel reappears only after a login that produced a valid user.
    ui->pnlMain->show();
}

void TfrmMain::ApplyUserRights()
{
    const UserRights rights = RightsFor(FCurrentUser);
    ui->mniSQLFileExecute->setVisible(rights.administratorItems);
    ui->mniAllFilter->setVisible(rights.administratorItems);
    ui->mniToolSkladAddDuplicat->setVisible(rights.addTool);
    // The scan search submenu and all movement items share the movements right.
    for (QAction* item : {ui->mniSerchScan->menuAction(), ui->mniToolSkladVidat, ui->mniToolSkladPostuplenie,
                          ui->mniQRСode, ui->mniVidanoVernut, ui->mniPeretochkaVernut})
        item->setVisible(rights.movements);
    // The regrinding and written-off tabs share one right; the purchase tab has its own.
    ui->pgcTools->setTabVisible(ui->pgcTools->indexOf(ui->tsPeretochka), rights.regrindingAndWrittenOff);
    ui->pgcTools->setTabVisible(ui->pgcTools->indexOf(ui->tsSpisano), rights.regrindingAndWrittenOff);
    ui->pgcTools->setTabVisible(ui->pgcTools->indexOf(ui->tsZakupka), rights.purchase);
    FPages->SetMenusAllowed(rights.gridMenus);
    // May create the employees page at this point, on the first login.
    employees().SetUsersMenuAttached(rights.employeesMenu);
}

// Reloads the operator and storekeeper lists on every main tab change, then refreshes whichever
// page is current. The employees page is created on demand if its tab is current.
void TfrmMain::pgcMainChange()
{
    FFilter->LoadOperatorList();
    FFilter->LoadKladovshikList();
    if (ui->pgcMain->currentWidget() == ui->tsTools)
        FPages->pgcToolsChange();
    else if (ui->pgcMain->currentWidget() == ui->tsUsers)
        employees().SearchUsers();
}

void TfrmMain::mnifrmMainCloseClick()
{
    close();
}

void TfrmMain::mniAboutClick()
{
    // Index 0 holds the Russian text and index 1 the English text; Msg builds the box text from
    // the pair.
    FMsg[0] = QStringLiteral("Программа: Kervala\r\nВерсия: 1.0\r\nСайт: ") + kSiteAddress +
              QStringLiteral("\r\nСвязь с автором: ") + kContactAddress +
              QStringLiteral("\r\nОписание: Программа учета режущего и мерительного инструмента.");
    FMsg[1] = QStringLiteral("Program: Kervala\r\nVersion: 1.0\r\nSite: ") + kSiteAddress +
              QStringLiteral("\r\nLink to the author: ") + kContactAddress +
              QStringLiteral("\r\nDescription: An accounting program for cutting and measuring tools.");
    Dialogs().showBox(BoxKind::Information, Msg(FMsg));
}

void TfrmMain::statBarClick(const QPoint& position)
{
    // position is relative to the status bar, so only clicks over the 100 px of panel 0 count. For
    // example, x = 40 opens the connection info and x = 150 is ignored.
    if (position.x() < 0 || position.x() > 100)
        return;
    ShowConnectionInfo(this, ui->statBar, *FConfig.Ini(), FConfig.ProgDir(), FDm.fdCon1.readOnly(),
                       FDm.fdCon1.serverDescription());
}

void TfrmMain::statBarMouseLeave()
{
    HideConnectionInfo(this);
}

// A context menu over the left or right panel opens pmFilter or pmToolInfo at the cursor and is
// consumed. Status bar events are only observed and then passed on to the base class.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && (watched == ui->pnlLeft || watched == ui->pnlRight)) {
        QMenu* menu = watched == ui->pnlLeft ? ui->pmFilter : ui->pmToolInfo;
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (watched == ui->statBar) {
        if (event->type() == QEvent::MouseButtonRelease)
            statBarClick(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            statBarMouseLeave();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Closing is never refused; it only keeps the options of this run.
void TfrmMain::FormCloseQuery()
{
    // FOptionsLoaded becomes true only when LoadMainOptions finishes without an exception.
    if (FOptionsLoaded)
        SaveMainOptions();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    event->accept();
}

void TfrmMain::FormDestroy()
{
    delete FScan; // serial scanner, phone server, webcam, in this order
    // Cleared so that no later use of FScan reaches the deleted object.
    FScan = nullptr;
}

void TfrmMain::mniToolInfoViewTextClick()
{
    // The item is checked here too, because LoadMainOptions calls this method directly, not
    // through the menu. The choice is also written to the ini at once.
    ui->mniToolInfoViewText->setChecked(true);
    FPages->toolInfo()->SetTextView(true);
    FConfig.Ini()->writeBool(QStringLiteral("Settings"), QStringLiteral("ToolInfoViewText"), true);
}

void TfrmMain::mniToolInfoViewTableClick()
{
    ui->mniToolInfoViewTable->setChecked(true);
    FPages->toolInfo()->SetTextView(false);
    FConfig.Ini()->writeBool(QStringLiteral("Settings"), QStringLiteral("ToolInfoViewText"), false);
}

void TfrmMain::mniUserInfoViewTextClick()
{
    employees().SetInfoTextView(true);
}

void TfrmMain::mniUserInfoViewTableClick()
{
    employees().SetInfoTextView(false);
}

void TfrmMain::mniSerchWebScanClick()
{
    FScan->mniSerchWebScanClick();
}

// The waiter is passed through to the scan commands, which own the scanning state.
void TfrmMain::SetCodeScanWaiter(ICodeScanWaiter* waiter)
{
    FScan->SetCodeScanWaiter(waiter);
}

void TfrmMain::StopWebScan()
{
    FScan->StopWebScan();
}
