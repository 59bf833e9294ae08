/*
 * Drives the main window's catalogue pages: grid columns built from a field list, the title-click
 * sort cycle, purchase-page colouring, moving the shared grid and bar between tabs, the find
 * action, double-click opening the issue dialog, the information lines and the quantity panel.
 * SetUp creates the database, builds the window and config, fills the type combo and shows the
 * window, so each test starts with a visible window. The helpers read the grid through its model
 * and header, and exec runs raw SQL through the data module's command object to prepare rows.
 */
#include "CollectedWarnings.h"
#include "LogInThroughDialog.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "catalogue/DbGridModel.h"
#include "catalogue/FilterPanel.h"
#include "catalogue/GridColumns.h"
#include "catalogue/ToolInfo.h"
#include "catalogue/ToolInfoPanel.h"
#include "data/ToolTypes.h"
#include "staff/FLogin.h"
#include "stock/FSkladVidacha.h"
#include "ui_ToolInfoPanel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace
{

class CataloguePagesTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        createDatabase(300);
        makeWindow();
        InitConfig(*Config, *dm1);
        named<QComboBox>("cbbTip")->addItems(Config->TipByItemIndex);
        named<QWidget>("pnlMain")->show();
        window->show();
    }
    DbGridModel* model() { return ui().gridModel(); }
    // The stock page shown afresh, as when the user comes back to it.
    void showStockPage() { window->ShowCataloguePage(int(CatalogPage::Sklad)); }
    // Titles in on-screen order: the header maps each visual position to its logical column, and
    // hidden columns are left out.
    QStringList visibleTitles()
    {
        QStringList titles;
        QHeaderView* header = named<QTableView>("dbgrdhTools")->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!named<QTableView>("dbgrdhTools")->isColumnHidden(logical))
                titles << model()->headerData(logical, Qt::Horizontal).toString();
        }
        return titles;
    }
    void exec(const QString& sql)
    {
        dm1->fdc1.setSql(sql);
        dm1->fdc1.execSql();
    }
};

TEST_F(CataloguePagesTest, ColumnsFollowTheFieldListAndMissingFieldsLeaveGaps)
{
    const CollectedWarnings warnings;
    // The tester reports problems as warnings; CollectedWarnings gathers them so the last check
    // can demand an empty list.
    QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    showStockPage();
    // A sort is applied before the columns are set up, so the layout is checked on a sorted model.
    model()->cycleSort(model()->columnOf(QStringLiteral("Article")));
    SetupGridColumns(named<QTableView>("dbgrdhTools"), model(),
                     QStringLiteral("Kolvo=Всего,NoSuchField=Нет,Article=Артикул,D=Диаметр"));
    // NoSuchField is not in the query, so it adds no visible title; the other three keep the
    // list's order.
    EXPECT_EQ(visibleTitles(), (QStringList{"Всего", "Артикул", "Диаметр"}));
    // Each listed column must get a width between 40 and 412, while ToolId, absent from the list,
    // stays hidden.
    for (const char* field : {"Kolvo", "Article", "D"}) {
        const int width =
            named<QTableView>("dbgrdhTools")->columnWidth(model()->columnOf(QLatin1String(field)));
        EXPECT_GE(width, 40) << field;
        EXPECT_LE(width, 412) << field;
    }
    EXPECT_TRUE(
        named<QTableView>("dbgrdhTools")->isColumnHidden(model()->columnOf(QStringLiteral("ToolId"))));
    EXPECT_EQ(warnings.list(), QStringList()); // the model tester found nothing
}

TEST_F(CataloguePagesTest, TitleClicksCycleTheSortAndANewQueryClearsIt)
{
    showStockPage();
    ASSERT_GT(model()->rowCount(), 10);
    const int article = model()->columnOf(QStringLiteral("Article"));
    auto firstArticle = [&] { return model()->index(0, article).data().toString(); };
    const QString queryOrder = firstArticle();

    model()->cycleSort(article);
    EXPECT_EQ(model()->marker(article), DbGridModel::SortMarker::Ascending);
    // Ascending puts the smallest article first, descending the largest.
    EXPECT_EQ(firstArticle(), QStringLiteral("KV-01-000001"));
    model()->cycleSort(article);
    EXPECT_EQ(model()->marker(article), DbGridModel::SortMarker::Descending);
    EXPECT_EQ(firstArticle(), QStringLiteral("KV-48-000288"));
    // A third click drops the sort and brings back the query's own order.
    model()->cycleSort(article);
    EXPECT_EQ(firstArticle(), queryOrder);

    // Sort again, then rerun the filter: the new query must clear the marker and return rows in
    // query order.
    model()->cycleSort(article);
    window->SelectToolsByFilter();
    EXPECT_EQ(model()->marker(article), DbGridModel::SortMarker::None);
    EXPECT_EQ(firstArticle(), queryOrder);
}

TEST_F(CataloguePagesTest, PurchaseQuantitiesAreColouredByTheirFlags)
{
    // Three purchase rows: both flags set, only the yellow flag, and neither.
    exec(QStringLiteral("INSERT INTO tools_zakupka (ToolId, FlagRed, FlagYellow, KolvoKupit) VALUES "
                        "(1, TRUE, TRUE, 5), (2, FALSE, TRUE, 3), (3, FALSE, FALSE, 1)"));
    named<QTabWidget>("pgcTools")->setCurrentWidget(named<QWidget>("tsZakupka"));
    ASSERT_EQ(model()->rowCount(), 3);
    const int kupit = model()->columnOf(QStringLiteral("KolvoKupit"));
    // Colours are keyed by ToolId rather than by row, so the check does not depend on the page's
    // row order.
    QMap<qint64, QVariant> colours;
    for (int row = 0; row < 3; ++row)
        colours[model()->rawValue(model()->recordAt(row), QStringLiteral("ToolId")).toLongLong()] =
            model()->index(row, kupit).data(Qt::BackgroundRole);
    // Tool 1 has both flags and gets the first colour, tool 2 with only yellow the second, tool 3
    // no background; the Article check shows only KolvoKupit is coloured.
    EXPECT_EQ(colours[1].value<QColor>(), QColor(0xFF, 0xC0, 0xCB));
    EXPECT_EQ(colours[2].value<QColor>(), QColor(0xF5, 0xDE, 0xB3));
    EXPECT_FALSE(colours[3].isValid());
    EXPECT_FALSE(
        model()->index(0, model()->columnOf(QStringLiteral("Article"))).data(Qt::BackgroundRole).isValid());
}

TEST_F(CataloguePagesTest, PageSwitchMovesGridAndBarAndThePurchasePageResetsTheFilter)
{
    // The grid panel and the operator bar are single widgets moved into whichever tab is current.
    named<QTabWidget>("pgcTools")->setCurrentWidget(named<QWidget>("tsPeretochka"));
    EXPECT_EQ(named<QWidget>("pnlDBGridTools")->parentWidget(), named<QWidget>("tsPeretochka"));
    EXPECT_EQ(named<QWidget>("pnlOperKlad")->parentWidget(), named<QWidget>("tsPeretochka"));

    named<QComboBox>("cbbTip")->setCurrentIndex(1);
    filter()->ShowFilterPanels(QStringLiteral("D"));
    filter()->SetArticle(QStringLiteral("KV"));
    // Leaving for the purchase page clears the article, resets the type to its first entry, hides
    // every filter panel and opens the purchase query.
    named<QTabWidget>("pgcTools")->setCurrentWidget(named<QWidget>("tsZakupka"));
    EXPECT_EQ(named<QWidget>("pnlDBGridTools")->parentWidget(), named<QWidget>("tsZakupka"));
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QString());
    EXPECT_EQ(named<QComboBox>("cbbTip")->currentIndex(), 0);
    EXPECT_TRUE(shownPanels().isEmpty());
    EXPECT_TRUE(dm1->fdqZakupkaByFilter.active());
}

TEST_F(CataloguePagesTest, FindPutsTheArticleOnTheTargetPage)
{
    // Gives an issued tool a unique article, so the filter leaves one stock row and the find must
    // land on that tool's issue rows.
    exec(QStringLiteral(
        "UPDATE tools_sklad SET Article='12-345' WHERE ToolId=(SELECT ToolId FROM tools_vidano LIMIT 1)"));
    filter()->SetArticle(QStringLiteral("12-345"));
    showStockPage();
    ASSERT_EQ(model()->rowCount(), 1);
    // The find switches to the issued tab with the article kept in the filter, and the card's text
    // view is filled from the found row.
    named<QAction>("mniSkladFindVCehu")->trigger();
    EXPECT_EQ(named<QTabWidget>("pgcTools")->currentWidget(), named<QWidget>("tsVidano"));
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QStringLiteral("12-345"));
    ASSERT_GT(model()->rowCount(), 0);
    EXPECT_EQ(dm1->fdqVidanoByFilter.asString(QStringLiteral("Article")), QStringLiteral("12-345"));
    EXPECT_FALSE(named<QPlainTextEdit>("mmoToolInfo")->toPlainText().isEmpty());
}

TEST_F(CataloguePagesTest, DoubleClickOpensThePageDialogEvenWithoutMenus)
{
    // A user is added and logged in through the dialog, so the double click runs with a valid
    // current user.
    exec(QStringLiteral("INSERT INTO sotrudniki (UFIO, ULogin, UPasswordMD5, UStatusId, UShow) VALUES "
                        "('Оператор', 'operator', '%1', 0, TRUE)")
             .arg(PasswordDigest(QStringLiteral("secret"))));
    TfrmLogin login(*dm1, *Config, *CurrentUser, window.get());
    frmLogin = &login;
    // The dialog pointers are globals; the guard resets them when the test ends, so later tests
    // never see dialogs this test owned.
    const auto forgetDialogs = qScopeGuard([] {
        frmLogin = nullptr;
        frmSkladVidacha = nullptr;
    });
    LogInThroughDialog(*window, login, QStringLiteral("operator"), QStringLiteral("secret"));
    ASSERT_TRUE(CurrentUser->Valid());
    frmSkladVidacha = new TfrmSkladVidacha(*dm1, *Config, *CurrentUser, window.get());
    ASSERT_EQ(named<QTabWidget>("pgcTools")->currentWidget(), named<QWidget>("tsSklad"));

    qint64 opened = 0;
    // The zero timer records the dialog's tool only if the dialog is visible when it fires, then
    // rejects it; opened staying 0 means it never opened.
    QTimer::singleShot(0, frmSkladVidacha, [&opened] {
        if (frmSkladVidacha->isVisible())
            opened = frmSkladVidacha->ToolId();
        frmSkladVidacha->reject();
    });
    const QRect cell = named<QTableView>("dbgrdhTools")
                           ->visualRect(model()->index(1, model()->columnOf(QStringLiteral("Article"))));
    // The press selects row 1 first, so the double click acts on that row, whose record must
    // become the query's current one.
    QTest::mousePress(named<QTableView>("dbgrdhTools")->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(named<QTableView>("dbgrdhTools")->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dm1->fdqSkladByFilter.recNo(), model()->recordAt(1));
    EXPECT_EQ(opened, dm1->fdqSkladByFilter.asInteger(QStringLiteral("ToolId")));
}

TEST_F(CataloguePagesTest, InformationLinesPutMovementFieldsFirstAndSkipNulls)
{
    // D becomes null and a comment is set, so the D line must be skipped and the Comment line
    // appear.
    exec(QStringLiteral("UPDATE tools_sklad SET D=NULL, Comment='Острый' WHERE ToolId=1"));
    TDbQuery& q = dm1->fdq1;
    q.setSql(QStringLiteral(
        "SELECT tools_sklad.*, 2 AS KolvoVidano, 'Петров' AS OperFIO FROM tools_sklad WHERE ToolId=1"));
    q.open();
    // Operator and quantity lines come first, taken from OperFIO and KolvoVidano, even though
    // KolvoVidano is last in the list; the listed fields follow in list order.
    const InfoLines lines = ToolInfoLines(
        q, QStringLiteral("Article=Артикул,D=Диаметр,Comment=Комментарий,KolvoVidano=Выдано"), 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::pair<QString, QString>{"Оператор", "Петров"}));
    EXPECT_EQ(lines[1], (std::pair<QString, QString>{"Кол-во", "2"}));
    EXPECT_EQ(lines[2].first, QStringLiteral("Артикул"));
    EXPECT_EQ(lines[3], (std::pair<QString, QString>{"Комментарий", "Острый"}));
}

TEST_F(CataloguePagesTest, InformationPanelMadeOnFirstShowKeepsEarlierChoices)
{
    // A fresh window not yet shown: the menu choices are made before the panel exists and must
    // survive its creation on first show.
    restartWindow(); // not shown yet
    named<QAction>("mniKolvoNew")->trigger();
    named<QAction>("mniToolInfoViewTable")->trigger();
    named<QWidget>("pnlMain")->show();
    window->show();
    for (const char* name : {"grpMestoInfo", "edtMesto1Info", "pnlKolvoNewRow", "edtKolvo", "lstToolInfo"})
        EXPECT_TRUE(named<QWidget>(name)->isVisible()) << name;
    for (const char* name : {"pnlKolvoVCehuRow", "mmoToolInfo"})
        EXPECT_FALSE(named<QWidget>(name)->isVisible()) << name;
    EXPECT_EQ(named<QWidget>("pnlKolvoInfo")->height(), 107);
}

TEST_F(CataloguePagesTest, QuantityRowsAndViewFollowTheMenu)
{
    named<QAction>("mniKolvoNew")->trigger();
    // With only the new-quantity row added the panel is 107 high; adding the regrinding row raises
    // it to 177.
    EXPECT_EQ(named<QWidget>("pnlKolvoInfo")->height(), 107);
    EXPECT_TRUE(named<QWidget>("pnlKolvoVCehuRow")->isHidden());
    named<QAction>("mniKolvoVPeretochke")->trigger();
    EXPECT_EQ(named<QWidget>("pnlKolvoInfo")->height(), 177);
    named<QAction>("mniToolInfoViewTable")->trigger();
    EXPECT_TRUE(named<QWidget>("mmoToolInfo")->isHidden());
    EXPECT_FALSE(named<QWidget>("lstToolInfo")->isHidden());
    // The table choice is written under Settings, read here with true as the default so only a
    // stored false passes.
    EXPECT_FALSE(ini().readBool(QStringLiteral("Settings"), QStringLiteral("ToolInfoViewText"), true));
}

} // namespace
