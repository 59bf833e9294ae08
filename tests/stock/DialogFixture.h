/*
 * Gives the dialog tests a fixture built on StockTest. SetUp loads the configuration into dm1 and
 * makes the 'admin' row of sotrudniki the current user. openPage runs the catalogue filter for one
 * page, which gives the dialogs their current tool row. The helpers add employees, read the text
 * of the last recorded message box, and feed text in through key events or the clipboard.
 */
#pragma once

#include "StockFixture.h"

#include "catalogue/CatalogueQuery.h"
#include "data/ToolTypes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

// The movement dialogs over a fresh database, with the type lists loaded
// and the administrator logged in as the storekeeper of every movement.
class DialogTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        InitConfig(*Config, *dm1);
        TDbQuery admin(&con());
        admin.setSql(QStringLiteral("SELECT * FROM sotrudniki WHERE ULogin='admin'"));
        admin.open();
        CurrentUser->SetUser(&admin);
    }

    void openPage(CatalogPage page)
    {
        // Clears Arhiv on every tool before the filter runs, so that tools a test has just added
        // are not archived when the page is selected.
        exec(QStringLiteral("UPDATE tools_sklad SET Arhiv=False"));
        FilterState state;
        state.page = page;
        state.today = QDate::currentDate();
        ASSERT_TRUE(SelectToolsByFilter(*dm1, state));
    }

    int addEmployee(const QString& name, int status = 0, bool shown = true)
    {
        dm1->fdc1.setSql(QStringLiteral("INSERT INTO sotrudniki (UFIO, UStatusId, UShow, ULogin) VALUES "
                                        "(:pName, :pStatus, :pShow, '')"));
        dm1->fdc1.setString(QStringLiteral("pName"), name);
        dm1->fdc1.setInteger(QStringLiteral("pStatus"), status);
        dm1->fdc1.setBoolean(QStringLiteral("pShow"), shown);
        dm1->fdc1.execSql();
        // The new UserId is taken from the insert itself, and ULogin is stored empty.
        return int(dm1->fdc1.lastInsertId());
    }

    QString lastBox() const { return dialogs.boxes.empty() ? QString() : dialogs.boxes.back().text; }

    // Types the text key by key into the focused widget, any alphabet.
    static void typeText(QWidget* widget, const QString& text)
    {
        for (QChar c : text) {
            // Only the comma gets a real key code. Every other character goes in as event text
            // with key 0, so a widget that reads the text sees any alphabet.
            QKeyEvent press(QEvent::KeyPress, c == QLatin1Char(',') ? Qt::Key_Comma : 0, Qt::NoModifier,
                            QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
    }

    static void paste(QLineEdit* box, const QString& text)
    {
        // Clearing first makes the paste replace the whole box instead of inserting at the cursor.
        box->clear();
        QApplication::clipboard()->setText(text);
        box->paste();
    }
};
