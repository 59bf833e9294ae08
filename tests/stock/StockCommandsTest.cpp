/*
 * Drives the stock commands through the real main window while logged in as admin. The fixture
 * builds the window, its widget accessors and the movement dialogs, and assigns the program's
 * dialog pointers. Each test queues a zero-delay timer that fills, confirms or closes the dialog
 * the command opens, then fires the command and checks the query, the information panel and the
 * grid.
 */
#include "../app/LogInThroughDialog.h"
#include "../app/MainWindowWidgets.h"
#include "DialogBoxes.h"
#include "Fixtures.h"
#include "QtPrinters.h"

#include "app/FMain.h"
#include "app/ScanCommands.h"
#include "catalogue/FilterState.h"
#include "staff/FLogin.h"
#include "stock/FPeretochkaVozvrat.h"
#include "stock/FSkladPostuplenie.h"
#include "stock/FSkladVidacha.h"
#include "stock/FVidanoVozvrat.h"

#include "catalogue/ToolInfoPanel.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace
{

// The main window as at start with the movement dialogs, logged in as the
// administrator.
class StockCommandsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createDatabase(20);
        createProgramObjects();
        // No serial port, server port or camera in these tests.
        SetScanSourcesAtStart(false);
        window = std::make_unique<TfrmMain>(*dm1, *Config, *CurrentUser);
        widgets = std::make_unique<MainWindowWidgets>(*window);
        login = std::make_unique<TfrmLogin>(*dm1, *Config, *CurrentUser, window.get());
        frmLogin = login.get();
        frmSkladVidacha = new TfrmSkladVidacha(*dm1, *Config, *CurrentUser, window.get());
        frmVidanoVozvrat = new TfrmVidanoVozvrat(*dm1, *Config, *CurrentUser, window.get());
        frmSkladPostuplenie = new TfrmSkladPostuplenie(*dm1, *Config, window.get());
        frmPeretochkaVozvrat = new TfrmPeretochkaVozvrat(*dm1, *Config, *CurrentUser, window.get());
        LogInThroughDialog(*window, *login, QStringLiteral("admin"), QStringLiteral("admin"));
        ASSERT_TRUE(CurrentUser->Valid());
        window->show();
    }
    void TearDown() override
    {
        // The pointers are cleared first, because the dialogs are deleted along with the window.
        frmLogin = nullptr;
        frmSkladVidacha = nullptr;
        frmVidanoVozvrat = nullptr;
        frmSkladPostuplenie = nullptr;
        frmPeretochkaVozvrat = nullptr;
        // The login dialog is a child of the window but owned by this unique_ptr. Deleting it
        // first removes it from the window's children, so the window does not delete it a second
        // time.
        login.reset();
        widgets.reset();
        window.reset(); // the dialogs go with it
        ProgramFolderTest::TearDown();
    }
    MainWindowWidgets& ui() { return *widgets; }
    // Reads the information panel's quantity field found by object name inside the window.
    QString infoKolvo() { return window->findChild<QLineEdit*>(QStringLiteral("edtKolvo"))->text(); }

    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<MainWindowWidgets> widgets;
    std::unique_ptr<TfrmLogin> login;
};

TEST_F(StockCommandsTest, ReceiptCommandRefreshesTheGridAndTheInformation)
{
    TDbQuery& stock = dm1->fdqSkladByFilter;
    ASSERT_GT(stock.recordCount(), 0);
    const qint64 before = stock.asInteger(QStringLiteral("Kolvo"));
    // Queued with a zero timer so that it runs from the event loop while the command has the
    // dialog open. It enters 7 and confirms.
    QTimer::singleShot(0, frmSkladPostuplenie, [] {
        const ReceiptBoxes receipt(*frmSkladPostuplenie);
        receipt.edtKolvoAdd->setText(QStringLiteral("7"));
        receipt.btnAdd->click();
    });
    ui().mniToolSkladPostuplenie->trigger();
    EXPECT_EQ(stock.asInteger(QStringLiteral("Kolvo")), before + 7);
    EXPECT_EQ(infoKolvo(), QString::number(before + 7));
    const DbGridModel* model = ui().gridModel();
    // The grid model must show the new Kolvo at the query's current record, not only the query
    // itself.
    EXPECT_EQ(model->rawValue(stock.recNo(), QStringLiteral("Kolvo")).toLongLong(), before + 7);
}

TEST_F(StockCommandsTest, DoubleClickOnTheIssuedPageOpensTheReturn)
{
    window->ShowCataloguePage(int(CatalogPage::Vidano));
    TDbQuery& issued = dm1->fdqVidanoByFilter;
    ASSERT_GT(issued.recordCount(), 0) << "the demo store has issues";
    bool shown = false;
    QTimer::singleShot(0, frmVidanoVozvrat, [&] {
        shown = frmVidanoVozvrat->isVisible();
        frmVidanoVozvrat->reject();
    });
    const DbGridModel* model = ui().gridModel();
    const QRect cell =
        ui().dbgrdhTools->visualRect(model->index(0, model->columnOf(QStringLiteral("Article"))));
    // A press before the double click selects the Article cell of row 0, and the double click then
    // opens the return dialog.
    QTest::mousePress(ui().dbgrdhTools->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(ui().dbgrdhTools->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(shown);
}

TEST_F(StockCommandsTest, CommandsWithoutARowDoNothing)
{
    window->ShowCataloguePage(int(CatalogPage::Peretochka));
    ASSERT_EQ(dm1->fdqPeretochkaByFilter.recordCount(), 0);
    bool shown = false;
    QTimer::singleShot(0, frmPeretochkaVozvrat, [&] {
        shown = frmPeretochkaVozvrat->isVisible();
        frmPeretochkaVozvrat->reject();
    });
    ui().mniPeretochkaVernut->trigger();
    // Lets the queued timer fire even though no dialog ran an event loop, so shown is read after
    // the lambda has run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    // No message box was raised either.
    EXPECT_TRUE(dialogs.boxes.empty());
}

} // namespace
