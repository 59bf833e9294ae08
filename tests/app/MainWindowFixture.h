#pragma once

#include "Fixtures.h"
#include "MainWindowWidgets.h"

#include "app/FMain.h"
#include "app/ScanCommands.h"
#include "catalogue/FilterPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <memory>

// The main window made as at start, in a fresh program folder, on the
// data module, settings and user the fixture owns as the program entry does.
class MainWindowTest : public ProgramFolderTest
{
protected:
    void makeWindow()
    {
        createMissingProgramObjects();
        // Window tests open no serial port, server port or camera.
        SetScanSourcesAtStart(false);
        openWindow();
    }
    // A new start: the settings read config.ini afresh.
    void restartWindow()
    {
        closeWindow();
        deleteProgramObjects();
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
    // A control found by name, as a user finds it by its caption.
    template <class T = QWidget> T* named(const char* name) const
    {
        T* control = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    TFilterPanel* filter() const { return window->findChild<TFilterPanel*>(); }
    // The names of the parameter panels the user sees, top to bottom; none
    // while the panels have not been built.
    QStringList shownPanels() const
    {
        QStringList names;
        const auto* panels = window->findChild<QWidget*>(QStringLiteral("pnlFilterPanels"));
        if (!panels)
            return names;
        const QLayout* layout = panels->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (const QWidget* panel = layout->itemAt(i)->widget(); panel && !panel->isHidden())
                names << panel->objectName().mid(3);
        return names;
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
