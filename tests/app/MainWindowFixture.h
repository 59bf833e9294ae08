#pragma once

#include "Fixtures.h"

#include "app/FMain.h"
#include "app/ScanCommands.h"
#include "ui_FMain.h"

#include <memory>

// The main window made as at start, in a fresh program folder.
class MainWindowTest : public ProgramFolderTest
{
protected:
    void makeWindow()
    {
        dm1 = new Tdm1();
        // Window tests open no serial port, server port or camera.
        SetScanSourcesAtStart(false);
        window = std::make_unique<TfrmMain>();
    }
    void TearDown() override
    {
        window.reset();
        ProgramFolderTest::TearDown();
    }
    Ui::TfrmMain& ui() { return *window->form(); }
    IniFile& ini() { return *Config->Ini(); }

    std::unique_ptr<TfrmMain> window;
};
