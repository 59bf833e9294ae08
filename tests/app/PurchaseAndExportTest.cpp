/*
 * Drives the purchase page and the grid export through the shown window. It covers generating a
 * purchase list after a question and editing only the quantity to buy under its switch. It also
 * covers proposing a dated file name and the format list, writing the grid as shown, and reporting
 * a failed save. open writes the language into config.ini before the window starts, then loads
 * settings and tool types and shows the working area that start keeps hidden. Saves and questions
 * are answered through the fixture's files, selectedFilters and answers lists.
 */
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "catalogue/CataloguePages.h"
#include "catalogue/DbGridModel.h"
#include "catalogue/FilterPanel.h"
#include "catalogue/export/ExportFormats.h"
#include "data/ToolTypes.h"

#include <QDir>
#include <QHeaderView>

namespace
{

class PurchaseAndExportTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Each test starts from a database; the window is made later by open, once the language is
        // chosen.
        createDatabase(300);
    }
    // The config folder and file are written before makeWindow so the settings read this language
    // at start; InitConfig fills TipByItemIndex, which then feeds cbbTip.
    void open(int lang = 0)
    {
        QDir(folder.path()).mkpath(QStringLiteral("config"));
        writeFile(QStringLiteral("config/config.ini"),
                  QStringLiteral("[Settings]\r\nLanguage=%1\r\n").arg(lang).toUtf8());
        makeWindow();
        InitConfig(*Config, *dm1);
        named<QComboBox>("cbbTip")->addItems(Config->TipByItemIndex);
        // Showing pnlMain and the window lets clicks, visibility and enabled checks act as they do
        // for a user.
        named<QWidget>("pnlMain")->show();
        window->show();
    }
    DbGridModel* model() { return ui().gridModel(); }
    void exec(const QString& sql)
    {
        dm1->fdc1.setSql(sql);
        dm1->fdc1.execSql();
    }
    // Reads the first column of the first row, or -1 when the query gives no row; fdq1 is closed
    // so the next call can reopen it.
    qint64 scalar(const QString& sql)
    {
        dm1->fdq1.setSql(sql);
        dm1->fdq1.open();
        const qint64 value =
            dm1->fdq1.isEmpty() ? -1 : dm1->fdq1.value(dm1->fdq1.fieldNames().first()).toLongLong();
        dm1->fdq1.close();
        return value;
    }
    // Titles in the header's visual order, skipping hidden columns, so the list matches what the
    // user sees and what the export writes.
    QStringList visibleTitles()
    {
        QStringList titles;
        QHeaderView* header = named<QTableView>("dbgrdhTools")->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual)
            if (!named<QTableView>("dbgrdhTools")->isColumnHidden(header->logicalIndex(visual)))
                titles << model()->title(header->logicalIndex(visual));
        return titles;
    }
};

// Tool 1 has 3 against a red line of 2, tool 2 has 1, and an old list row for tool 5 asks for 77.
TEST_F(PurchaseAndExportTest, GenerationAsksThenListsAndShowsTheWholeNewList)
{
    open();
    exec(QStringLiteral(
        "UPDATE tools_sklad SET KolvoRed=2, KolvoYellow=4, KolvoGreen=10, Kolvo=3 WHERE ToolId=1"));
    exec(QStringLiteral(
        "UPDATE tools_sklad SET KolvoRed=2, KolvoYellow=4, KolvoGreen=10, Kolvo=1 WHERE ToolId=2"));
    exec(QStringLiteral(
        "INSERT INTO tools_zakupka (ToolId, FlagRed, FlagYellow, KolvoKupit) VALUES (5, 0, 0, 77)"));
    named<QTabWidget>("pgcTools")->setCurrentWidget(named<QWidget>("tsZakupka"));

    // The first question is answered No, so the old list must stay with its 77.
    dialogs.answers = {false};
    named<QAction>("mniZakupkaCreate")->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Question);
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("Текущая заявка будет потерена.\r\nСформировать новую заявку?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KolvoKupit FROM tools_zakupka WHERE ToolId=5")), 77);

    // With only-red-line on, the new list drops tool 1 and the old tool 5 row and asks for 9 of
    // tool 2, matching KolvoGreen 10 less Kolvo 1. The article filter is cleared, so the grid
    // shows every row of the new list.
    named<QCheckBox>("chkOnlyRedLine")->setChecked(true);
    named<QComboBox>("cbbArticle")->setCurrentText(QStringLiteral("no such article"));
    named<QAction>("mniZakupkaCreate")->trigger(); // the script answers Yes
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(ToolId) FROM tools_zakupka WHERE ToolId IN (1, 5)")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT KolvoKupit FROM tools_zakupka WHERE ToolId=2")), 9);
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QString());
    EXPECT_EQ(model()->rowCount(), scalar(QStringLiteral("SELECT COUNT(ToolId) FROM tools_zakupka")));
}

TEST_F(PurchaseAndExportTest, OnlyTheQuantityToBuyIsEditedAndOnlyWithDigits)
{
    open();
    exec(QStringLiteral(
        "INSERT INTO tools_zakupka (ToolId, FlagRed, FlagYellow, KolvoKupit) VALUES (3, 1, 1, 5)"));
    named<QTabWidget>("pgcTools")->setCurrentWidget(named<QWidget>("tsZakupka"));
    ASSERT_EQ(model()->rowCount(), 1);
    const QModelIndex kupit = model()->index(0, model()->columnOf(QStringLiteral("KolvoKupit")));
    const QModelIndex article = model()->index(0, model()->columnOf(QStringLiteral("Article")));
    const auto stored = [&] {
        return scalar(QStringLiteral("SELECT KolvoKupit FROM tools_zakupka WHERE ToolId=3"));
    };

    EXPECT_FALSE(model()->flags(kupit) & Qt::ItemIsEditable); // the switch is off
    EXPECT_FALSE(model()->setData(kupit, QStringLiteral("8")));
    // Turning the switch on enables the fast box and makes only the KolvoKupit cell editable.
    named<QCheckBox>("chkKolvoKupitEdit")->click();
    EXPECT_TRUE(named<QCheckBox>("chkKolvoKupitEditFast")->isEnabled());
    EXPECT_TRUE(model()->flags(kupit) & Qt::ItemIsEditable);
    EXPECT_FALSE(model()->flags(article) & Qt::ItemIsEditable);

    // A valid number is stored in tools_zakupka and shown in the cell.
    EXPECT_TRUE(model()->setData(kupit, QStringLiteral("12")));
    EXPECT_EQ(stored(), 12);
    EXPECT_EQ(kupit.data().toString(), QStringLiteral("12"));
    // Letters, a sign, 1000, a fraction, an empty string and trailing letters are each refused,
    // leaving 12 both stored and shown.
    for (const char* bad : {"abc", "-1", "1000", "1.5", "", "12a"}) {
        EXPECT_FALSE(model()->setData(kupit, QString::fromUtf8(bad))) << bad;
        EXPECT_EQ(stored(), 12) << bad;
        EXPECT_EQ(kupit.data().toString(), QStringLiteral("12")) << bad;
    }
    EXPECT_FALSE(model()->setData(article, QStringLiteral("1")));

    named<QCheckBox>("chkKolvoKupitEditFast")->click();
    named<QCheckBox>("chkKolvoKupitEdit")->click(); // off again: the fast box is cleared and disabled
    EXPECT_FALSE(named<QCheckBox>("chkKolvoKupitEditFast")->isChecked());
    EXPECT_FALSE(named<QCheckBox>("chkKolvoKupitEditFast")->isEnabled());
    EXPECT_FALSE(model()->flags(kupit) & Qt::ItemIsEditable);

    named<QCheckBox>("chkKolvoKupitEdit")->click();
    named<QTabWidget>("pgcTools")->setCurrentWidget(named<QWidget>("tsSklad")); // other pages never edit
    // With the switch on again, no column is editable on the stock page.
    for (int column = 0; column < model()->columnCount(); ++column)
        EXPECT_FALSE(model()->flags(model()->index(0, column)) & Qt::ItemIsEditable);
}

TEST_F(PurchaseAndExportTest, ExportProposesTheDatedPageNameAndTheSevenFormats)
{
    // The fixed clock supplies the date and language 1 the page name, giving Written off plus the
    // date as yyyy.MM.dd.
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    open(1);
    named<QTabWidget>("pgcTools")->setCurrentWidget(named<QWidget>("tsSpisano"));
    named<QAction>("mniSpisanoCSV")->trigger(); // cancelled: nothing is written
    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(QFileInfo(dialogs.saves[0].dir).fileName(), QStringLiteral("Written off_2024.03.15"));
    EXPECT_EQ(dialogs.saves[0].filter, ExportFilterText());
    // The offered formats come from ExportFilterText, with xlsx preselected.
    EXPECT_EQ(dialogs.saves[0].selected, QStringLiteral("Excel 2007+ (*.xlsx)"));
}

TEST_F(PurchaseAndExportTest, ExportWritesTheGridAsShownInTheChosenFormat)
{
    open();
    window->ShowCataloguePage(int(CatalogPage::Sklad)); // already the current page: its query runs again
    ASSERT_GT(model()->rowCount(), 0);
    const QString base = path(QStringLiteral("склад"));
    // The save dialog is answered with a name without extension and the CSV filter, so the program
    // adds .csv itself.
    dialogs.files = {base};
    dialogs.selectedFilters = {QStringLiteral("CSV file (*.csv)")};
    named<QAction>("mniSkladExport")->trigger();
    const QStringList lines = readFile(QStringLiteral("склад.csv")).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0], visibleTitles().join(QLatin1Char(','))); // after the byte-order mark
    EXPECT_EQ(lines.size(), model()->rowCount() + 2);            // titles, rows, the empty end

    // The same name again: the dialog asked about "склад" only, so the program asks about "склад.csv".
    dialogs.boxes.clear();
    dialogs.files = {base};
    dialogs.selectedFilters = {QStringLiteral("CSV file (*.csv)")};
    // The overwrite question is answered No, so the file keeps its content.
    dialogs.answers = {false};
    writeFile(QStringLiteral("склад.csv"), "keep");
    named<QAction>("mniSkladExport")->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("уже существует")));
    EXPECT_EQ(readFile(QStringLiteral("склад.csv")), QStringLiteral("keep"));
}

TEST_F(PurchaseAndExportTest, AFailedExportSaysWhyAndLogsIt)
{
    open();
    named<QTabWidget>("pgcTools")->setCurrentWidget(named<QWidget>("tsSklad"));
    dialogs.boxes.clear();
    // The folder does not exist, so the save fails.
    dialogs.files = {path(QStringLiteral("no folder/export.xlsx"))};
    named<QAction>("mniSkladExport")->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::ErrorOk);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Не удалось сохранить файл")));
    // Qt's reason, in the program's language.
    EXPECT_TRUE(
        dialogs.boxes[0].text.contains(QCoreApplication::translate("QIODevice", "No such file or directory")))
        << dialogs.boxes[0].text.toStdString();
    // The failure is also written to Err.log under a fixed tag.
    EXPECT_TRUE(readFile(QStringLiteral("Err.log"))
                    .contains(QStringLiteral("{0EF8ABEC-060C-458D-8457-1B4D58335AC3}")));
}

} // namespace
