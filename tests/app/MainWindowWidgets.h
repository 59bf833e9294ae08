/*
 * Collects once the main window's menus, actions, page controls, pages, status bar and catalogue
 * grid, each found by object name through FoundChild. The fixture builds it lazily in ui() and
 * resets it whenever the window is opened or closed, since the pointers belong to one window and
 * would dangle after it is destroyed. Tests then reach these controls as plain fields instead of
 * searching each time, and the catalogue grid's model through gridModel, which gives null if the
 * grid's model is not a DbGridModel.
 */
#pragma once

#include "FoundWidgets.h"

#include "catalogue/DbGridModel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

// The main window's controls the tests drive, found by object name.
struct MainWindowWidgets {
    // Each field is looked up here in declaration order. A name changed in the window must be
    // changed in its string here, and must match exactly, as with the Cyrillic letter in
    // mniQRСode.
    explicit MainWindowWidgets(const QObject& window)
        : dbgrdhTools(FoundChild<QTableView>(window, "dbgrdhTools")), mm(FoundChild<QMenuBar>(window, "mm")),
          mniAllFilter(FoundChild<QAction>(window, "mniAllFilter")),
          mniAuthorization(FoundChild<QMenu>(window, "mniAuthorization")),
          mniKolvoVCehu(FoundChild<QAction>(window, "mniKolvoVCehu")),
          mniKolvoVSpisano(FoundChild<QAction>(window, "mniKolvoVSpisano")),
          mniNastoika(FoundChild<QMenu>(window, "mniNastoika")),
          mniPeretochkaVernut(FoundChild<QAction>(window, "mniPeretochkaVernut")),
          mniQRСode(FoundChild<QAction>(window, "mniQRСode")),
          mniSQLFileExecute(FoundChild<QAction>(window, "mniSQLFileExecute")),
          mniSerchMobScan(FoundChild<QAction>(window, "mniSerchMobScan")),
          mniSerchProScan(FoundChild<QAction>(window, "mniSerchProScan")),
          mniSerchScan(FoundChild<QMenu>(window, "mniSerchScan")),
          mniSerchWebScan(FoundChild<QAction>(window, "mniSerchWebScan")),
          mniSerchWebScanAutoOff(FoundChild<QAction>(window, "mniSerchWebScanAutoOff")),
          mniSkladFind(FoundChild<QMenu>(window, "mniSkladFind")),
          mniToolSkladAddDuplicat(FoundChild<QAction>(window, "mniToolSkladAddDuplicat")),
          mniToolSkladPostuplenie(FoundChild<QAction>(window, "mniToolSkladPostuplenie")),
          mniToolSkladVidat(FoundChild<QAction>(window, "mniToolSkladVidat")),
          mniVidanoVernut(FoundChild<QAction>(window, "mniVidanoVernut")),
          pgcMain(FoundChild<QTabWidget>(window, "pgcMain")),
          pgcTools(FoundChild<QTabWidget>(window, "pgcTools")),
          pmFilter(FoundChild<QMenu>(window, "pmFilter")),
          pmPeretochka(FoundChild<QMenu>(window, "pmPeretochka")),
          pmSklad(FoundChild<QMenu>(window, "pmSklad")), pmSpisano(FoundChild<QMenu>(window, "pmSpisano")),
          pmToolInfo(FoundChild<QMenu>(window, "pmToolInfo")),
          pmVidano(FoundChild<QMenu>(window, "pmVidano")), pmZakupka(FoundChild<QMenu>(window, "pmZakupka")),
          pnlMain(FoundChild<QWidget>(window, "pnlMain")), statBar(FoundChild<QStatusBar>(window, "statBar")),
          tsPeretochka(FoundChild<QWidget>(window, "tsPeretochka")),
          tsSklad(FoundChild<QWidget>(window, "tsSklad")),
          tsSpisano(FoundChild<QWidget>(window, "tsSpisano")),
          tsTools(FoundChild<QWidget>(window, "tsTools")), tsUsers(FoundChild<QWidget>(window, "tsUsers")),
          tsVidano(FoundChild<QWidget>(window, "tsVidano")),
          tsZakupka(FoundChild<QWidget>(window, "tsZakupka"))
    {
    }

    // The catalogue grid's rows and columns, as the user sees them.
    DbGridModel* gridModel() const { return qobject_cast<DbGridModel*>(dbgrdhTools->model()); }

    // Fields are raw pointers into the window's own child tree; this struct owns none of them and
    // they hold only while the window that built it lives.
    QTableView* dbgrdhTools;
    QMenuBar* mm;
    QAction* mniAllFilter;
    // Submenus are held as QMenu and menu items as QAction, matching the type each name is looked
    // up as.
    QMenu* mniAuthorization;
    QAction* mniKolvoVCehu;
    QAction* mniKolvoVSpisano;
    QMenu* mniNastoika;
    QAction* mniPeretochkaVernut;
    QAction* mniQRСode;
    QAction* mniSQLFileExecute;
    QAction* mniSerchMobScan;
    QAction* mniSerchProScan;
    QMenu* mniSerchScan;
    QAction* mniSerchWebScan;
    QAction* mniSerchWebScanAutoOff;
    QMenu* mniSkladFind;
    QAction* mniToolSkladAddDuplicat;
    QAction* mniToolSkladPostuplenie;
    QAction* mniToolSkladVidat;
    QAction* mniVidanoVernut;
    QTabWidget* pgcMain;
    QTabWidget* pgcTools;
    QMenu* pmFilter;
    QMenu* pmPeretochka;
    QMenu* pmSklad;
    QMenu* pmSpisano;
    QMenu* pmToolInfo;
    QMenu* pmVidano;
    QMenu* pmZakupka;
    // pnlMain is the working area the tests expect to be hidden at start.
    QWidget* pnlMain;
    // statBar is what the connection tests click and send leave events to.
    QStatusBar* statBar;
    QWidget* tsPeretochka;
    QWidget* tsSklad;
    QWidget* tsSpisano;
    QWidget* tsTools;
    QWidget* tsUsers;
    QWidget* tsVidano;
    QWidget* tsZakupka;
};
