#pragma once

#include "Fixtures.h"

#include "app/FMain.h"
#include "app/ScanCommands.h"
#include "catalogue/FilterPanel.h"
#include "ui_FMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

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
    // A control found by name, as a user finds it by its caption.
    template <class T = QWidget> T* named(const char* name) const
    {
        T* control = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    TFilterPanel* filter() const { return window->findChild<TFilterPanel*>(); }
    // The names of the parameter panels the user sees, top to bottom.
    QStringList shownPanels() const
    {
        QStringList names;
        const QLayout* layout = named<QWidget>("pnlFilterPanels")->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (const QWidget* panel = layout->itemAt(i)->widget(); panel && !panel->isHidden())
                names << panel->objectName().mid(3);
        return names;
    }
    IniFile& ini() { return *Config->Ini(); }

    std::unique_ptr<TfrmMain> window;
};
