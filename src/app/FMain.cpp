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
const QString kSiteAddress = QStringLiteral("https://kervala.ru");
const QString kContactAddress = QStringLiteral("kervala@kervala.ru");
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TfrmMain>())
{
    ui->setupUi(this);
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
    ui->statBar->installEventFilter(this);
    ui->splLeft->setSizes({360, 10000});
    ui->splRight->setSizes({10000, 320});
    SetupFastButtons(this);
    createFilterPanel();
    createCataloguePages();
    createToolEditor();
    ConnectStockCommands(*this);
    FEmployees = new TEmployeesPage(ui->pmUsers, ui->pmUserInfo, ui->tsUsers);
    ui->layUsers->addWidget(FEmployees);
    connect(FEmployees, &TEmployeesPage::showIssuedTools, this, &TfrmMain::ShowIssuedToolsOf);
    ui->btnClearAll->setIcon(QIcon(QStringLiteral(":/buttons/clear.svg")));
    ui->btnSerchWebScan->setIcon(QIcon(QStringLiteral(":/buttons/webcam.svg")));
    connectCommands();
    ConnectPurchaseList(
        ui->mniZakupkaCreate, ui->chkOnlyRedLine, FFilter, FPages, dm1, [this] { SelectToolsByFilter(); },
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
    FilterControls c;
    c.cbbArticle = ui->cbbArticle;
    c.cbbTip = ui->cbbTip;
    c.mniArticleSplit1 = ui->mniArticleSplit1;
    c.mniArticleSplit2 = ui->mniArticleSplit2;
    c.mniArticleSplit3 = ui->mniArticleSplit3;
    c.mniArticleHistori = ui->mniArticleHistori;
    c.mniArticleHistori20 = ui->mniArticleHistori20;
    c.mniArticleHistori100 = ui->mniArticleHistori100;
    c.mniArticleHistori500 = ui->mniArticleHistori500;
    c.chkKolvoBolshe0 = ui->chkKolvoBolshe0;
    c.chkArhiv = ui->chkArhiv;
    c.cbbOperator = ui->cbbOperator;
    c.cbbOperatorId = ui->cbbOperatorId;
    c.cbbKladovshik = ui->cbbKladovshik;
    c.cbbKladovshikId = ui->cbbKladovshikId;
    c.clndrpckrDateOt = ui->clndrpckrDateOt;
    c.clndrpckrDateDo = ui->clndrpckrDateDo;
    c.pnlToolAddEdit = ui->pnlToolAddEdit;
    c.filterArea = ui->pnlFilter;
    FFilter = new TFilterPanel(c, ui->pnlFilter, this);
    auto* queryRuns = new TQueryCoalescer([this] { SelectToolsByFilter(); }, this);
    queryRuns->setObjectName(QStringLiteral("catalogueQueryRuns"));
    connect(FFilter, &TFilterPanel::filterChanged, queryRuns, &TQueryCoalescer::request);

    for (QToolButton* button : ui->pnlFastBtn->findChildren<QToolButton*>())
        if (button->property("typeIndex").isValid())
            connect(button, &QToolButton::clicked, this,
                    [this, button] { FFilter->FastButtonClick(button); });
    for (QMenu* menu :
         {ui->pmFreza, ui->pmFrezaFaska, ui->pmFrezaSfera, ui->pmFrezaDisk, ui->pmFrezaRezba, ui->pmSverlo})
        for (QAction* item : menu->actions())
            connect(item, &QAction::triggered, this, [this, item] { FFilter->FastButtonClick(item); });
    connect(ui->btnClearAll, &QToolButton::clicked, FFilter, &TFilterPanel::ClearAll);
    connect(ui->mniClearAll, &QAction::triggered, FFilter, &TFilterPanel::ClearAll);
    connect(ui->mniAllFilter, &QAction::triggered, FFilter, &TFilterPanel::ShowAllFilters);
    ui->pnlLeft->installEventFilter(this);
}

void TfrmMain::createCataloguePages()
{
    PageControls c;
    c.pgcTools = ui->pgcTools;
    c.pages = {ui->tsSklad, ui->tsVidano, ui->tsPeretochka, ui->tsSpisano, ui->tsZakupka};
    c.menus = {ui->pmSklad, ui->pmVidano, ui->pmPeretochka, ui->pmSpisano, ui->pmZakupka};
    c.pnlDBGridTools = ui->pnlDBGridTools;
    c.dbgrdhTools = ui->dbgrdhTools;
    c.pnlOperKlad = ui->pnlOperKlad;
    c.pnlRight = ui->pnlRight;
    c.chkKolvoKupitEdit = ui->chkKolvoKupitEdit;
    c.chkKolvoKupitEditFast = ui->chkKolvoKupitEditFast;
    FPages = new TCataloguePages(c, FFilter, dm1, this);
    connect(FPages, &TCataloguePages::queryRequested, this, &TfrmMain::SelectToolsByFilter);
    connect(ui->pgcTools, &QTabWidget::currentChanged, FPages, &TCataloguePages::pgcToolsChange);
    connect(FFilter, &TFilterPanel::toolInfoCleared, FPages, &TCataloguePages::ClearToolInfo);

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
    FPages->toolInfo()->SetQuantityRows(5);
    ui->pnlRight->installEventFilter(this);
}

void TfrmMain::createToolEditor()
{
    ToolEditorControls c;
    c.pnlToolAddEdit = ui->pnlToolAddEdit;
    c.btnToolAdd = ui->btnToolAdd;
    c.btnToolEdit = ui->btnToolEdit;
    c.btnToolAddEditCancel = ui->btnToolAddEditCancel;
    c.edtToolId = ui->edtToolId;
    c.cbbArticle = ui->cbbArticle;
    c.cbbTip = ui->cbbTip;
    c.chkKolvoBolshe0 = ui->chkKolvoBolshe0;
    c.chkArhiv = ui->chkArhiv;
    ui->btnToolAdd->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->btnToolEdit->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    ui->btnToolAddEditCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    FEditor = new TToolEditor(c, FFilter, FPages, dm1, this);
    connect(FEditor, &TToolEditor::queryRequested, this, &TfrmMain::SelectToolsByFilter);
    connect(FEditor, &TToolEditor::showOnPage, this,
            [this](CatalogPage page) { ShowCataloguePage(int(page)); });
    connect(ui->mniToolSkladAdd, &QAction::triggered, FEditor, &TToolEditor::StartAdding);
    connect(ui->mniToolSkladAddDuplicat, &QAction::triggered, FEditor, &TToolEditor::StartAdding);
    connect(ui->mniToolSkladAddNaOsnove, &QAction::triggered, FEditor, &TToolEditor::StartCopy);
    connect(ui->mniToolSkladEdit, &QAction::triggered, FEditor, &TToolEditor::StartChanging);
    connect(ui->mniToolSkladDelete, &QAction::triggered, FEditor, &TToolEditor::DeleteTool);
}

void TfrmMain::ShowIssuedToolsOf(int userId)
{
    FFilter->HideFilterPanels(true, true);
    ui->cbbOperator->setCurrentIndex(ui->cbbOperatorId->findText(QString::number(userId), Qt::MatchExactly));
    ShowCataloguePage(int(CatalogPage::Vidano));
}

void TfrmMain::ShowCataloguePage(int page)
{
    {
        const QSignalBlocker mainBlocker(ui->pgcMain);
        ui->pgcMain->setCurrentWidget(ui->tsTools);
    }
    FPages->SetActivePage(CatalogPage(page));
    pgcMainChange();
}

void TfrmMain::SelectToolsByFilter()
{
    if (!dm1 || !dm1->fdCon1.connected() || !Config)
        return;
    FilterState state = FFilter->ReadState();
    state.page = FPages->ActivePage();
    if (::SelectToolsByFilter(*dm1, state))
        FPages->QueryOpened(*Config, ui->cbbTip->currentIndex());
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
    ConnectCodeCommands(ui->mniQRСode, [this] { StopWebScan(); });
    new TMaintenanceCommands(ui->mniSQLFileExecute, *dm1, &ConnectDatabase, this);
}

QString TfrmMain::statusText(int panel) const
{
    return (panel == 0 ? FStatusPanel0 : FStatusPanel1)->text();
}

void TfrmMain::setStatusText(int panel, const QString& text)
{
    (panel == 0 ? FStatusPanel0 : FStatusPanel1)->setText(text);
}

void TfrmMain::FormCreate()
{
    // Numbers are converted with QString::number/toDouble, which always use
    // "." whatever the locale, so there is no process-wide format to set.
    ui->pnlMain->hide();
    CurrentUser = new TUser();
    CurrentUser->Clear();
    Config = new TConfig();
    InstallQtTranslations(Config->Lang());
    FScan = new TScanCommands(*this, *ui, *FFilter, *FPages, *dm1, *Config);
    FScan->BeforeConnect();
    if (!ConnectDatabase(false)) {
        setStatusText(0, QString());
        return;
    }
    setStatusText(0, QStringLiteral("Connected"));
    MoveOldToolsToArchive(*dm1, *Config);
    FScan->StartScanSources();
}

void TfrmMain::mniLoginClick()
{
    ui->pnlMain->hide();
    setStatusText(1, QString());
    FScan->BeforeConnect();
    if (!ConnectDatabase(false)) {
        setStatusText(0, QString());
        return;
    }
    setStatusText(0, QStringLiteral("Connected"));
    if (frmLogin)
        frmLogin->exec();
    if (!CurrentUser->Valid())
        return;
    setStatusText(1, CurrentUser->FIO());
    ApplyUserRights();
    InitConfig(*Config, *dm1);
    FillToolTypes(ui->cbbTip, this, *dm1);
    FFilter->HideFilterPanels(true, true);
    FFilter->ShowFilterPanels(Config->FiltersByItemIndex.value(0));
    LoadMainOptions();
    FScan->AfterLogin();
    {
        // One page change below runs the query; switching the pages must not run it as well.
        const QSignalBlocker mainBlocker(ui->pgcMain);
        const QSignalBlocker toolsBlocker(ui->pgcTools);
        ui->pgcMain->setCurrentWidget(ui->tsTools);
        FPages->SetActivePage(CatalogPage::Sklad);
        ui->pgcFastBtn->setCurrentWidget(ui->tsFastMill);
    }
    pgcMainChange();
    ui->pnlMain->show();
}

void TfrmMain::ApplyUserRights()
{
    const UserRights rights = RightsFor(*CurrentUser);
    ui->mniSQLFileExecute->setVisible(rights.administratorItems);
    ui->mniAllFilter->setVisible(rights.administratorItems);
    ui->mniToolSkladAddDuplicat->setVisible(rights.addTool);
    for (QAction* item : {ui->mniSerchScan->menuAction(), ui->mniToolSkladVidat, ui->mniToolSkladPostuplenie,
                          ui->mniQRСode, ui->mniVidanoVernut, ui->mniPeretochkaVernut})
        item->setVisible(rights.movements);
    ui->pgcTools->setTabVisible(ui->pgcTools->indexOf(ui->tsPeretochka), rights.regrindingAndWrittenOff);
    ui->pgcTools->setTabVisible(ui->pgcTools->indexOf(ui->tsSpisano), rights.regrindingAndWrittenOff);
    ui->pgcTools->setTabVisible(ui->pgcTools->indexOf(ui->tsZakupka), rights.purchase);
    FPages->SetMenusAllowed(rights.gridMenus);
    FEmployees->SetUsersMenuAttached(rights.employeesMenu);
}

void TfrmMain::pgcMainChange()
{
    FFilter->LoadOperatorList();
    FFilter->LoadKladovshikList();
    if (ui->pgcMain->currentWidget() == ui->tsTools)
        FPages->pgcToolsChange();
    else if (ui->pgcMain->currentWidget() == ui->tsUsers)
        FEmployees->SearchUsers();
}

void TfrmMain::mnifrmMainCloseClick()
{
    close();
}

void TfrmMain::mniAboutClick()
{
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
    if (position.x() < 0 || position.x() > 100)
        return;
    ShowConnectionInfo(this, ui->statBar, *Config->Ini(), Config->ProgDir(), dm1 && dm1->fdCon1.readOnly(),
                       dm1 ? dm1->fdCon1.serverDescription() : QString());
}

void TfrmMain::statBarMouseLeave()
{
    HideConnectionInfo(this);
}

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

bool TfrmMain::FormCloseQuery()
{
    if (FOptionsLoaded)
        SaveMainOptions();
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TfrmMain::FormDestroy()
{
    delete FScan; // serial scanner, phone server, webcam, in this order
    FScan = nullptr;
}

void TfrmMain::mniToolInfoViewTextClick()
{
    ui->mniToolInfoViewText->setChecked(true);
    FPages->toolInfo()->SetTextView(true);
    Config->Ini()->writeBool(QStringLiteral("Settings"), QStringLiteral("ToolInfoViewText"), true);
}

void TfrmMain::mniToolInfoViewTableClick()
{
    ui->mniToolInfoViewTable->setChecked(true);
    FPages->toolInfo()->SetTextView(false);
    Config->Ini()->writeBool(QStringLiteral("Settings"), QStringLiteral("ToolInfoViewText"), false);
}

void TfrmMain::mniUserInfoViewTextClick()
{
    FEmployees->SetInfoTextView(true);
}

void TfrmMain::mniUserInfoViewTableClick()
{
    FEmployees->SetInfoTextView(false);
}

void TfrmMain::mniSerchWebScanClick()
{
    FScan->mniSerchWebScanClick();
}

void TfrmMain::SetCodeScanWaiter(ICodeScanWaiter* waiter)
{
    FScan->SetCodeScanWaiter(waiter);
}

void TfrmMain::StopWebScan()
{
    FScan->StopWebScan();
}
