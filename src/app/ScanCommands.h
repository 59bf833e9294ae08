#pragma once

#include "scan/ScanDispatch.h"
#include "scan/ScanLookups.h"
#include "scan/ScanRequestHandler.h"

#include <QObject>
#include <QWidgetList>

#include <functional>
#include <memory>

class ICameraSource;
class ICodeScanWaiter;
class IniFile;
class QAction;
class QLabel;
class QWidget;
class TCataloguePages;
class TConfig;
class QToolButton;
class TFilterPanel;
class TScanServer;
class TSerialScanner;
class TWebScanPipeline;
class Tdm1;
class TfrmMain;

class QMenu;
class QTabWidget;

// The main window's scanning: the serial scanner, the phone server and the
// webcam, and the dispatch of what they read.
class TScanCommands : public QObject, private IScanRequestLookup
{
    Q_OBJECT
public:
    TScanCommands(TfrmMain& window, TFilterPanel& filter, TCataloguePages& pages, Tdm1& dm, TConfig& config);
    ~TScanCommands() override;

    // The code dialog while it exists (null otherwise).
    void SetCodeScanWaiter(ICodeScanWaiter* waiter) { FWaiter = waiter; }

    // Before every connect: GetLocalIPAddresses and GetLocalIP for the
    // connection information, and the lookups let go of the file.
    void BeforeConnect();
    // After the first successful connection: serial scanner, phone server,
    // webcam, started once the window has been drawn.
    void StartScanSources();
    // At close: serial scanner, phone server, webcam, in this order.
    void StopScanSources();
    // After a login: lookups follow the connection and types; the camera
    // menu is built again when next opened.
    void AfterLogin();

    void ProScanReceived(const QString& text);
    void MobScanReceived(const QString& text);
    void WebScanReceived(const QString& article);
    bool NoOtherFormVisible(const QWidgetList& forms) const;

    void StartComPort();
    void StopComPort();
    void StartMobScanServer();
    void StopMobScanServer();
    void InitWebScan();
    void FreeWebScan();
    void BuildWebCamMenu();
    void SelectWebCam(QAction* item);
    void StartWebScan();
    void StopWebScan();
    void btnSerchWebScanClick();
    void mniSerchWebScanClick();

private:
    QString ToolInfoByCode(const QString& text) override;
    QString LocalIP() override;
    int Lang() const override;

    IniFile& ini() const;
    TScanSituation situation(QAction* switchItem) const;
    void dispatch(TScanSource source, const QString& text, QAction* switchItem);
    void SelectScannedTool(const QString& article);
    void createWebScanPanel();
    void refreshLookups();
    void ensureWebCamMenu();

    // The window's menu items and panels the scanning uses, found by name.
    struct WindowControls {
        explicit WindowControls(const QWidget& window);
        QMenu* mniSerchScan;
        QAction* mniSerchProScan;
        QAction* mniSerchMobScan;
        QAction* mniSerchWebScan;
        QAction* mniSerchWebScanAutoOff;
        QWidget* pnlRight;
        QTabWidget* pgcMain;
        QWidget* tsTools;
    };

    TfrmMain& FWindow;
    const WindowControls ui;
    QToolButton* btnSerchWebScan; // the filter panel's camera switch
    TFilterPanel& FFilter;
    TCataloguePages& FPages;
    Tdm1& FDm;
    TConfig& FConfig;
    ICodeScanWaiter* FWaiter = nullptr;
    TScanLookups FLookups;
    std::unique_ptr<TSerialScanner> FComPort;
    std::unique_ptr<TScanServer> FMobScanServer;
    std::unique_ptr<ICameraSource> FVideoImage;
    std::unique_ptr<TWebScanPipeline> FPipeline;
    QWidget* pnlWebScan = nullptr;
    QLabel* imgWebScan = nullptr;
    bool FWebCamMenuStale = false; // the cameras have not been asked since the last login
};

// Whether the main window starts its scan sources at start-up; window tests
// that are not about scanning switch this off so they open no ports.
void SetScanSourcesAtStart(bool start);

// Makes the camera the main window's webcam scan opens; without one it
// opens the system's cameras. Tests put fake cameras in place this way.
using CameraMaker = std::function<std::unique_ptr<ICameraSource>()>;
void SetCameraMaker(CameraMaker maker);
