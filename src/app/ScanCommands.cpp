/*
 * Connects three scan sources to the catalogue window: a serial scanner, a phone server and a
 * webcam pipeline. Their text goes through dispatch or WebScanReceived. These build a
 * TScanSituation from the visible windows, the current tab and the source's switch, then ask
 * DecideScan whether to filter the catalogue by the tool's article, hand the code to a waiting
 * code dialog, or drop it. Sources start after the window is first drawn and stop in the
 * destructor. The webcam menu is rebuilt lazily, and the chosen camera is kept in the ini file.
 */
#include "app/ScanCommands.h"

#include "app/CallWhenDrawn.h"
#include "app/FMain.h"
#include "catalogue/CataloguePages.h"
#include "catalogue/FilterPanel.h"
#include "core/LogError.h"
#include "core/Messages.h"
#include "core/NamedChild.h"
#include "core/TConfig.h"
#include "data/ConnectDatabase.h"
#include "data/Tdm1.h"
#include "scan/LocalAddresses.h"
#include "scan/MyMobScanServer.h"
#include "scan/ScanSource.h"
#include "scan/SerialScanner.h"
#include "scan/ToolLookups.h"
#include "scan/WebScanPipeline.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QString kWebScan = QStringLiteral("WebScan");
const QString kActiveWebCam = QStringLiteral("ActiveWebCam");
const QString kWebCamItem = QStringLiteral("mniSerchWebCam");
// Cleared by SetScanSourcesAtStart(false), so StartScanSources then only refreshes the lookups and
// opens no port, server or camera.
bool startSources = true;
// When set, InitWebScan builds the camera with this maker instead of the system camera.
CameraMaker cameraMaker;
} // namespace

void SetScanSourcesAtStart(bool start)
{
    startSources = start;
}

void SetCameraMaker(CameraMaker maker)
{
    cameraMaker = std::move(maker);
}

// Every control is looked up by object name once, when the commands object is made, so the window
// must already contain them.
TScanCommands::WindowControls::WindowControls(const QWidget& window)
    : mniSerchScan(NamedChild<QMenu>(window, "mniSerchScan")),
      mniSerchProScan(NamedChild<QAction>(window, "mniSerchProScan")),
      mniSerchMobScan(NamedChild<QAction>(window, "mniSerchMobScan")),
      mniSerchWebScan(NamedChild<QAction>(window, "mniSerchWebScan")),
      mniSerchWebScanAutoOff(NamedChild<QAction>(window, "mniSerchWebScanAutoOff")),
      pnlRight(NamedChild<QWidget>(window, "pnlRight")), pgcMain(NamedChild<QTabWidget>(window, "pgcMain")),
      tsTools(NamedChild<QWidget>(window, "tsTools"))
{
}

TScanCommands::TScanCommands(TfrmMain& window, TFilterPanel& filter, TCataloguePages& pages, Tdm1& dm,
                             TConfig& config)
    : QObject(&window), FWindow(window), ui(window),
      btnSerchWebScan(filter.findChild<QToolButton*>(QStringLiteral("btnSerchWebScan"))), FFilter(filter),
      FPages(pages), FDm(dm), FConfig(config)
{
    // The panel exists before any camera, so frameShown always has imgWebScan to draw into.
    createWebScanPanel();
    connect(btnSerchWebScan, &QToolButton::clicked, this, &TScanCommands::btnSerchWebScanClick);
    connect(ui.mniSerchScan, &QMenu::aboutToShow, this, &TScanCommands::ensureWebCamMenu);
}

TScanCommands::~TScanCommands()
{
    StopScanSources();
}

IniFile& TScanCommands::ini() const
{
    return *FConfig.Ini();
}

// The live picture above the tool information: drawn at its own size from
// the top left corner and clipped, hidden while the camera is off.
void TScanCommands::createWebScanPanel()
{
    pnlWebScan = new QWidget(ui.pnlRight);
    pnlWebScan->setObjectName(QStringLiteral("pnlWebScan"));
    auto* layout = new QVBoxLayout(pnlWebScan);
    layout->setContentsMargins(0, 0, 0, 0);
    imgWebScan = new QLabel(pnlWebScan);
    imgWebScan->setObjectName(QStringLiteral("imgWebScan"));
    imgWebScan->setAccessibleName(QStringLiteral("Вебкамера"));
    imgWebScan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgWebScan->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imgWebScan->setMinimumHeight(240);
    layout->addWidget(imgWebScan);
    // Inserted at index 0 so the picture sits above the panel's other widgets; the cast requires
    // pnlRight's layout to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(ui.pnlRight->layout())->insertWidget(0, pnlWebScan);
    pnlWebScan->hide();
}

void TScanCommands::BeforeConnect()
{
    GetLocalIPAddresses(ini(), 0);
    GetLocalIP(ini());
    // Closes the lookups' own connections before the database is reconnected; refreshLookups later
    // points them at the connected location.
    FLookups.CloseConnections();
}

void TScanCommands::refreshLookups()
{
    // The lookups follow the main connection's location and the settings' field lists, so they are
    // refreshed after each start and each login.
    FLookups.SetDatabase(ConnectedLocation(FDm.fdCon1, FConfig));
    FLookups.SetFieldsInInfo(FConfig.FieldsInInfoByTipId);
}

void TScanCommands::StartScanSources()
{
    refreshLookups();
    if (!startSources)
        return;
    // A serial port, the phone server with its threads and the camera's
    // module take start-up time the user would wait for: they start once the
    // window is on screen.
    CallWhenDrawn(FWindow, *this, [this] {
        // Later calls reuse what exists: the scanner and server objects are kept, and InitWebScan
        // leaves an existing pipeline alone.
        StartComPort();
        StartMobScanServer();
        InitWebScan();
    });
}

void TScanCommands::StopScanSources()
{
    StopComPort();
    StopMobScanServer();
    FreeWebScan();
}

void TScanCommands::AfterLogin()
{
    refreshLookups();
    // Asking for the cameras loads the media back end: that waits until the
    // menu is opened or the camera switched on.
    FWebCamMenuStale = true;
}

void TScanCommands::ensureWebCamMenu()
{
    // The menu is rebuilt at most once per login; BuildWebCamMenu clears the flag itself, even
    // with no camera.
    if (FWebCamMenuStale)
        BuildWebCamMenu();
}

// ---- dispatch ----

bool TScanCommands::NoOtherFormVisible(const QWidgetList& forms) const
{
    // Returns false at the first visible top-level window not listed, skipping popups, tooltips
    // and the desktop, so an open dialog makes the result false.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isWindow() || !widget->isVisible() || forms.contains(widget))
            continue;
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        return false;
    }
    return true;
}

TScanSituation TScanCommands::situation(QAction* switchItem) const
{
    TScanSituation s;
    s.noOtherFormVisible = NoOtherFormVisible({&FWindow});
    s.catalogueShown = ui.pgcMain->currentWidget() == ui.tsTools;
    // The webcam passes no menu item, so its switch is read from the toolbar button.
    s.switchOn = switchItem ? switchItem->isChecked() : btnSerchWebScan->isChecked();
    return s;
}

void TScanCommands::SelectScannedTool(const QString& article)
{
    FFilter.HideFilterPanels(true, true);
    FPages.ClearToolInfo();
    FFilter.SetArticle(article);
    FWindow.SelectToolsByFilter();
}

void TScanCommands::dispatch(TScanSource source, const QString& text, QAction* switchItem)
{
    TScanSituation s = situation(switchItem);
    // Only a dialog that says it waits for this source gets the code.
    s.codeDialogWaiting = FWaiter && FWaiter->IsWaitingForScan(source);
    switch (DecideScan(text, s)) {
    case TScanStep::SelectTool:
        // Without a connection the article is empty, which still clears the filters and reruns the
        // catalogue query.
        SelectScannedTool(FDm.fdCon1.connected() ? GetArticleByCode(FDm.fdCon1, text) : QString());
        break;
    case TScanStep::ToCodeDialog:
        // A code the dialog refuses leaves the stock grid unrefreshed.
        if (!FWaiter->AcceptScannedCode(source, text))
            break;
        // The phone's code shows in the stock grid at once.
        if (source == TScanSource::MobScan && FDm.fdqSkladByFilter.active()) {
            try {
                // A failed refresh is swallowed, since the code has already reached the dialog;
                // the grid is told of new rows only when the stock page is shown.
                FDm.fdqSkladByFilter.refresh();
                if (FPages.ActivePage() == CatalogPage::Sklad)
                    FPages.RowsRefetched();
            } catch (...) {
            }
        }
        break;
    case TScanStep::Drop:
        break;
    }
}

void TScanCommands::ProScanReceived(const QString& text)
{
    dispatch(TScanSource::ProScan, text, ui.mniSerchProScan);
}

void TScanCommands::MobScanReceived(const QString& text)
{
    dispatch(TScanSource::MobScan, text, ui.mniSerchMobScan);
}

void TScanCommands::WebScanReceived(const QString& article)
{
    TScanSituation s = situation(nullptr);
    // The article is already looked up; an empty one still clears the filters.
    if (DecideScan(QStringLiteral("webcam"), s) != TScanStep::SelectTool)
        return;
    SelectScannedTool(article);
    // With auto-off checked, one recognised article switches the camera off.
    if (ui.mniSerchWebScanAutoOff->isChecked())
        StopWebScan();
}

// ---- lookups for the phone server (connection threads) ----

QString TScanCommands::ToolInfoByCode(const QString& text)
{
    return FLookups.ToolInfoByCode(text);
}

QString TScanCommands::LocalIP()
{
    return GetLocalIP(ini());
}

int TScanCommands::Lang() const
{
    return FConfig.Lang();
}

// ---- serial scanner ----

void TScanCommands::StartComPort()
{
    if (!FComPort) {
        // Created once and reused; later calls only restart the port on the same object.
        FComPort = std::make_unique<TSerialScanner>(ini());
        connect(FComPort.get(), &TSerialScanner::codeReceived, this, &TScanCommands::ProScanReceived);
    }
    FComPort->StartComPort();
}

void TScanCommands::StopComPort()
{
    // StartComPort builds a fresh scanner after this.
    FComPort.reset();
}

// ---- phone server ----

void TScanCommands::StartMobScanServer()
{
    if (!FMobScanServer) {
        // The server is given this object as its request lookup, answering ToolInfoByCode, LocalIP
        // and Lang.
        FMobScanServer = std::make_unique<TScanServer>(static_cast<IScanRequestLookup&>(*this));
        connect(FMobScanServer.get(), &TScanServer::OnScanReceived, this, &TScanCommands::MobScanReceived);
    }
    const int port =
        MobScanPortInRange(ini().readInteger(QStringLiteral("MobScan"), QStringLiteral("Port"), 8081));
    ini().writeInteger(QStringLiteral("MobScan"), QStringLiteral("Port"), port);
    if (!FMobScanServer->Start(port)) {
        TMsg msg{
            QStringLiteral("Не удалось запустить сервер для приема данных от мобильного приложения"),
            QStringLiteral("The server could not be started to receive data from the mobile application")};
        // A failed start is only logged; the serial port and camera are unaffected.
        LogError(QStringLiteral("{B02CDF27-71F3-42DF-82FE-1EA4FB205D7C}"), true, Msg(msg));
    }
}

void TScanCommands::StopMobScanServer()
{
    // Waits for the connection threads; queued scans die with the server.
    FMobScanServer.reset();
}

// ---- webcam ----

void TScanCommands::InitWebScan()
{
    if (!FVideoImage)
        FVideoImage = cameraMaker ? cameraMaker() : CreateSystemCamera();
    if (FPipeline)
        return;
    // The pipeline turns a decoded code into an article through the lookups and passes only the
    // article to WebScanReceived, ignoring the second argument.
    FPipeline = std::make_unique<TWebScanPipeline>(
        *FVideoImage, [this](const QString& text) { return FLookups.ArticleByCode(text); },
        [this](const QString& article, const QString&) { WebScanReceived(article); });
    connect(FPipeline.get(), &TWebScanPipeline::frameShown, imgWebScan,
            [this](const QImage& mirrored) { imgWebScan->setPixmap(QPixmap::fromImage(mirrored)); });
}

void TScanCommands::FreeWebScan()
{
    // The camera is stopped before the pipeline goes, and the pipeline goes before the camera it
    // holds by reference.
    if (FVideoImage)
        FVideoImage->Stop();
    FPipeline.reset(); // waits for a running decode
    FVideoImage.reset();
}

void TScanCommands::BuildWebCamMenu()
{
    // Cleared first, so a failure or a missing camera does not make every menu opening retry.
    FWebCamMenuStale = false;
    if (!FVideoImage)
        return;
    try {
        const QStringList devices = FVideoImage->DeviceNames();
        const QList<QAction*> items = ui.mniSerchScan->actions();
        // Only earlier camera items are removed, back to front, and deleted; the menu's other
        // items stay.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if ((*it)->objectName().contains(kWebCamItem)) {
                ui.mniSerchScan->removeAction(*it);
                delete *it;
            }
        }
        const QString active = ini().readString(kWebScan, kActiveWebCam, QString());
        // No camera clears the saved choice; exactly one is saved without menu items, since there
        // is nothing to choose.
        if (devices.isEmpty()) {
            ini().writeString(kWebScan, kActiveWebCam, QString());
            return;
        }
        if (devices.size() == 1) {
            ini().writeString(kWebScan, kActiveWebCam, devices[0]);
            return;
        }
        QAction* chosen = nullptr;
        QAction* first = nullptr;
        for (int i = 0; i < devices.size(); ++i) {
            auto* item = new QAction(devices[i], ui.mniSerchScan);
            item->setObjectName(kWebCamItem + QString::number(i));
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, [this, item] { SelectWebCam(item); });
            ui.mniSerchScan->addAction(item);
            if (i == 0)
                first = item;
            // Names match the saved choice regardless of case: with cameras "Cam A" and "cam b"
            // and "Cam B" saved, the second is selected; with no match, the first.
            if (devices[i].compare(active, Qt::CaseInsensitive) == 0)
                chosen = item;
        }
        SelectWebCam(chosen ? chosen : first);
    } catch (...) {
        LogError(QStringLiteral("{455EEB87-7983-4611-BE15-DB65E69A70BB}"), true);
    }
}

void TScanCommands::SelectWebCam(QAction* item)
{
    // Switching cameras stops the running one; the button starts the new one.
    StopWebScan();
    for (QAction* each : ui.mniSerchScan->actions()) {
        if (!each->objectName().contains(kWebCamItem))
            continue;
        each->setChecked(false);
        if (each == item) {
            each->setChecked(true);
            // An '&' in the action text is removed before the device name is saved.
            ini().writeString(kWebScan, kActiveWebCam, each->text().remove(QLatin1Char('&')));
        }
    }
}

void TScanCommands::StartWebScan()
{
    if (!FVideoImage)
        return;
    // Building the menu first may save a default camera that the lookup below then uses.
    ensureWebCamMenu();
    const QStringList devices = FVideoImage->DeviceNames();
    if (devices.isEmpty()) {
        StopWebScan();
        return;
    }
    const QString active = ini().readString(kWebScan, kActiveWebCam, QString());
    QString device = devices[0];
    // The last case-insensitive match wins; with no saved name or no match the first device is
    // used.
    for (const QString& name : devices)
        if (!active.isEmpty() && name.compare(active, Qt::CaseInsensitive) == 0)
            device = name;
    // A failed start releases the button and hides the panel, so the switch does not stay pressed
    // without a picture.
    if (!FVideoImage->Start(device)) {
        StopWebScan();
        return;
    }
    imgWebScan->clear();
    pnlWebScan->show();
    btnSerchWebScan->setChecked(true);
}

void TScanCommands::StopWebScan()
{
    if (FVideoImage)
        FVideoImage->Stop();
    btnSerchWebScan->setChecked(false);
    imgWebScan->clear();
    pnlWebScan->hide();
}

void TScanCommands::btnSerchWebScanClick()
{
    if (btnSerchWebScan->isChecked())
        StartWebScan();
    else
        StopWebScan();
}

void TScanCommands::mniSerchWebScanClick()
{
    // The menu item decides whether the button is offered at all; turning it off also stops a
    // running camera.
    btnSerchWebScan->setVisible(ui.mniSerchWebScan->isChecked());
    if (!ui.mniSerchWebScan->isChecked())
        StopWebScan();
}
