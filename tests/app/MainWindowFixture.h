#pragma once

#include "Fixtures.h"
#include "MainWindowWidgets.h"

#include "app/FMain.h"
#include "app/ScanCommands.h"

#include <QLabel>

#include <memory>

// The main window made as at start, in a fresh program folder, on the
// data module, settings and user the fixture owns as the program entry does.
class MainWindowTest : public ProgramFolderTest
{
protected:
    void makeWindow()
    {
        createMissingGlobals();
        // Window tests open no serial port, server port or camera.
        SetScanSourcesAtStart(false);
        openWindow();
    }
    // A new start: the settings read config.ini afresh.
    void restartWindow()
    {
        closeWindow();
        deleteGlobals();
        makeWindow();
    }
    void openWindow()
    {
        window = std::make_unique<TfrmMain>(*dm1, *Config, *CurrentUser);
        widgets.reset();
    }
    void closeWindow()
    {
        widgets.reset();
        window.reset();
    }
    void TearDown() override
    {
        closeWindow();
        ProgramFolderTest::TearDown();
    }
    MainWindowWidgets& ui()
    {
        if (!widgets)
            widgets = std::make_unique<MainWindowWidgets>(*window);
        return *widgets;
    }
    IniFile& ini() { return *Config->Ini(); }
    // The status bar's panels: 0 the connection, 1 the user.
    QString statusText(int panel)
    {
        const QLabel* label = FoundChild<QLabel>(*window, panel == 0 ? "statBarPanel0" : "statBarPanel1");
        return label ? label->text() : QString();
    }

    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<MainWindowWidgets> widgets;
};
