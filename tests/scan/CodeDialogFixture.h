/*
 * Fixture for the code dialog tests. CodeDialogTest opens a main window on a fresh database and
 * builds a TfrmQRCode inside it, and CodeDialogBoxes keeps the dialog's controls. LabelDialogs is
 * installed through SetDialogs, so message boxes and save prompts are recorded instead of shown.
 * Helpers add tools, read back the stored code, make a tool the current row of the stock query the
 * dialog opens on, and decode the picture the dialog draws.
 */
#pragma once

#include "../app/MainWindowFixture.h"
#include "OutsideDecoders.h"

#include "scan/ActivityIndicator.h"
#include "scan/FQRCode.h"
#include "scan/PaintBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The code dialog's controls, found by object name.
struct CodeDialogBoxes {
    // The object names must be those the dialog gives its controls; the pointers stay owned by the
    // dialog.
    explicit CodeDialogBoxes(const QObject& dialog)
        : btnCreate(FoundChild<QToolButton>(dialog, "btnCreate")),
          btnProScan(FoundChild<QToolButton>(dialog, "btnProScan")),
          btnMobScan(FoundChild<QToolButton>(dialog, "btnMobScan")),
          btnWebScan(FoundChild<QToolButton>(dialog, "btnWebScan")),
          btnSave(FoundChild<QToolButton>(dialog, "btnSave")),
          edtArticle(FoundChild<QLineEdit>(dialog, "edtArticle")),
          edtQRCode(FoundChild<QLineEdit>(dialog, "edtQRCode")),
          imgWebScan(FoundChild<QLabel>(dialog, "imgWebScan")),
          pbQRCode(FoundChild<TPaintBox>(dialog, "pbQRCode")),
          actvtyndctr(FoundChild<TActivityIndicator>(dialog, "actvtyndctr"))
    {
    }
    QToolButton* btnCreate;
    QToolButton* btnProScan;
    QToolButton* btnMobScan;
    QToolButton* btnWebScan;
    QToolButton* btnSave;
    QLineEdit* edtArticle;
    QLineEdit* edtQRCode;
    QLabel* imgWebScan;
    TPaintBox* pbQRCode;
    TActivityIndicator* actvtyndctr;
};

// Message boxes are recorded; the save dialog answers with a chosen file
// and filter and records what it was asked.
class LabelDialogs final : public IDialogs
{
public:
    // Installed for the object's lifetime and cleared on destruction, so nothing reaches the
    // dialogs after the test ends.
    LabelDialogs() { SetDialogs(this); }
    ~LabelDialogs() override { SetDialogs(nullptr); }

    bool showBox(BoxKind, const QString& text) override
    {
        boxes << text;
        // Every box counts as answered yes.
        return true;
    }
    // Open prompts return an empty name.
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString& title, const QString& dir, const QString& filter,
                         QString* selectedFilter) override
    {
        // Each prompt adds three entries, title then proposed name then filter, so a test can
        // index asked[0..2].
        asked << title << dir << filter;
        // Callers may pass no filter pointer.
        if (selectedFilter)
            *selectedFilter = chosenFilter;
        return chosenFile;
    }

    QStringList boxes;
    QStringList asked;
    QString chosenFile;
    // Defaults to PNG; a test sets it to Bitmap to get .bmp files.
    QString chosenFilter = QStringLiteral("PNG Image (*.png)");
};

class CodeDialogTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The database is created before the window, and the dialog is built only once the
        // connection is known to be up.
        createDatabase();
        makeWindow();
        ASSERT_TRUE(dm1->fdCon1.connected());
        // No camera source, so the webcam paths find nothing.
        recreateWith(nullptr);
    }
    void TearDown() override
    {
        // The global pointer is cleared before the dialog goes, so it never points at a destroyed
        // dialog.
        frmQRCode = nullptr;
        // The control pointers belong to the dialog, so they are dropped before it, here and in
        // recreateWith.
        boxes.reset();
        dialog.reset();
        MainWindowTest::TearDown();
    }

    CodeDialogBoxes& d() { return *boxes; }
    void recreateWith(std::unique_ptr<ICameraSource> camera)
    {
        boxes.reset();
        dialog.reset();
        // The dialog gets the main window as its parent.
        dialog = std::make_unique<TfrmQRCode>(*dm1, *Config, std::move(camera), window.get());
        boxes = std::make_unique<CodeDialogBoxes>(*dialog);
    }

    int addTool(const QString& article, const QVariant& code)
    {
        dm1->fdc1.setSql(
            QStringLiteral("INSERT INTO tools_sklad (Article, TipId, QRCode) VALUES (:pA, 1, :pC)"));
        dm1->fdc1.setString(QStringLiteral("pA"), article);
        // A null QVariant binds as an empty string, so a NULL code is set by a second UPDATE.
        dm1->fdc1.setString(QStringLiteral("pC"), code.toString());
        dm1->fdc1.execSql();
        // The id is read before exec reuses the same query for the UPDATE.
        const int id = int(dm1->fdc1.lastInsertId());
        if (code.isNull())
            exec(QStringLiteral("UPDATE tools_sklad SET QRCode=NULL WHERE ToolId=%1").arg(id));
        return id;
    }
    void exec(const QString& sql)
    {
        dm1->fdc1.setSql(sql);
        dm1->fdc1.execSql();
    }
    QVariant storedCode(int toolId)
    {
        dm1->fdq1.setSql(QStringLiteral("SELECT QRCode FROM tools_sklad WHERE ToolId=:pId"));
        dm1->fdq1.setInteger(QStringLiteral("pId"), toolId);
        dm1->fdq1.open();
        return dm1->fdq1.value(QStringLiteral("QRCode"));
    }
    // The stock page's query with the given tool as its current row.
    void stockRowOn(int toolId)
    {
        TDbQuery& stock = dm1->fdqSkladByFilter;
        stock.setSql(QStringLiteral("SELECT * FROM tools_sklad ORDER BY ToolId"));
        stock.open();
        // Moves the cursor row by row until it rests on the tool, and fails the test if the tool
        // is missing.
        for (int i = 0; i < stock.recordCount(); ++i)
            if (stock.moveTo(i) && stock.asInteger(QStringLiteral("ToolId")) == toolId)
                return;
        FAIL() << "tool " << toolId << " not listed";
    }
    void openOn(int toolId)
    {
        stockRowOn(toolId);
        dialog->show();
        // Lets the dialog's show handling run before the test looks at it.
        QCoreApplication::processEvents();
    }
    QString shownCode()
    {
        // Decodes the drawn bitmap, so the check covers the picture and not just the edit box.
        return ReadWithZXing(dialog->qrCodeBitmap(), ZXing::BarcodeFormat::QRCode, 1).text;
    }
    // While the dialog waits, the indicator animates at y 64; otherwise it is moved above the
    // dialog.
    bool waitingIndicatorShown() { return d().actvtyndctr->animate() && d().actvtyndctr->y() == 64; }
    QString errLog() const { return readFile(QStringLiteral("Err.log")); }

    // Declared before the dialog, so it outlives the dialog during destruction and any box shown
    // while closing is still recorded.
    LabelDialogs labelDialogs;
    std::unique_ptr<TfrmQRCode> dialog;
    std::unique_ptr<CodeDialogBoxes> boxes;
};
