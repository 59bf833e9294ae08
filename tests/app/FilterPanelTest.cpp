/*
 * Drives the catalogue filter panel of a main window over a 200-tool store. It covers which
 * parameter panels show and in what order, when they are built, what a type change or a clear
 * keeps, and which keys the text boxes refuse. It also checks the rule that a user edit emits
 * filterChanged exactly once and a program change never does. A QSignalSpy on filterChanged counts
 * query runs, SelectToolsByFilter runs the page query directly, and dialogs.boxes collects any
 * message box.
 */
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/ClearControl.h"
#include "catalogue/FilterPanel.h"
#include "data/FieldLists.h"
#include "data/ToolTypes.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace
{

class FilterPanelTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        createDatabase(200);
        makeWindow();
        InitConfig(*Config, *dm1);
        named<QWidget>("pnlMain")->show(); // as after a login
        window->show();
        // Every test starts with no parameter panel shown.
        filter()->HideFilterPanels(true, true);
    }
    // Refills the type list from Config, then emits activated by hand. Qt sends activated only for
    // user choices, so setCurrentIndex alone would not make the panel react as to a user pick.
    void chooseType(int index)
    {
        named<QComboBox>("cbbTip")->clear();
        named<QComboBox>("cbbTip")->addItems(Config->TipByItemIndex);
        named<QComboBox>("cbbTip")->setCurrentIndex(index);
        emit named<QComboBox>("cbbTip")->activated(index);
    }
};

TEST_F(FilterPanelTest, PanelsStandInListOrderWithTheirHeights)
{
    // Names may be split by spaces, commas or tabs. The lower-case l is matched as L and the
    // unknown Foo is dropped, leaving four panels in the given order.
    filter()->ShowFilterPanels(QStringLiteral("D FL,l Foo\tMesto"));
    EXPECT_EQ(shownPanels(), (QStringList{"D", "FL", "L", "Mesto"}));
    EXPECT_EQ(named<QWidget>("pnlFilter")->height(), 35 * 3 + 146);
    EXPECT_FALSE(named<QWidget>("pnlFilter")->isHidden());

    filter()->HideFilterPanels(false, false);
    filter()->ShowFilterPanels(QString()); // an empty list leaves the area as it was
    EXPECT_TRUE(named<QWidget>("pnlFilter")->isHidden());
    EXPECT_TRUE(shownPanels().isEmpty());

    // ShowAllFilters shows every panel, 34 in all, from Alloy to MehCif.
    filter()->ShowAllFilters();
    const QStringList all = shownPanels();
    ASSERT_EQ(all.size(), 34);
    EXPECT_EQ(all.first(), QStringLiteral("Alloy"));
    EXPECT_EQ(all.last(), QStringLiteral("MehCif"));
}

TEST_F(FilterPanelTest, ParameterPanelsAreBuiltOnFirstNeedAndReadEmptyUntilThen)
{
    // The parameter panels do not exist yet, and reading, clearing and hiding must all work
    // without building them.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("pnlFilterPanels")), nullptr);
    const FilterState unbuilt = filter()->ReadState();
    filter()->ClearFilterControls(true, true);
    filter()->HideFilterPanels(true, true);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("pnlFilterPanels")), nullptr);

    // Fresh panels read exactly as the state of no panels.
    ASSERT_NE(filter()->ParameterPanels(), nullptr);
    // ParameterPanels builds the frame on its first call and returns the widget named
    // pnlFilterPanels.
    EXPECT_EQ(filter()->ParameterPanels(), named<QWidget>("pnlFilterPanels"));
    EXPECT_TRUE(filter()->ReadState() == unbuilt);
    // Building the panels does not show them.
    EXPECT_TRUE(named<QWidget>("pnlFilter")->isHidden());
    EXPECT_TRUE(shownPanels().isEmpty());
}

TEST_F(FilterPanelTest, ToolValuesShownBeforeAnyPanelReadBackAsLoaded)
{
    FilterState tool;
    tool.article = QStringLiteral("GM-12");
    tool.D = QStringLiteral("10");
    tool.SOJ = QStringLiteral("Да");
    tool.isoK = true;
    tool.alloy = FilterState::Alloy::HSS;
    tool.comment = {QStringLiteral("first"), QStringLiteral("second")};
    tool.mesto1 = QStringLiteral("A1");
    // LoadTool runs before any panel is built. Its values must be held until the panels exist and
    // must come back unchanged from ReadState.
    filter()->LoadTool(tool);
    const FilterState read = filter()->ReadState();
    EXPECT_EQ(read.article, tool.article);
    EXPECT_EQ(read.D, tool.D);
    EXPECT_EQ(read.SOJ, tool.SOJ);
    EXPECT_TRUE(read.isoK);
    EXPECT_EQ(read.alloy, FilterState::Alloy::HSS);
    EXPECT_EQ(read.comment, tool.comment);
    EXPECT_EQ(read.mesto1, tool.mesto1);
}

TEST_F(FilterPanelTest, TypeChangeEmptiesValuesButNotTheOrBoxesOrTheBars)
{
    chooseType(1); // the panels come with a type, as for a user
    named<QComboBox>("cbbArticle")->setEditText(QStringLiteral("GM-12"));
    named<QLineEdit>("edtD")->setText(QStringLiteral("10"));
    named<QCheckBox>("chkISOP")->setChecked(true);
    named<QPlainTextEdit>("mmoComment")->setPlainText(QStringLiteral("A"));
    named<QCheckBox>("chkCommentAndOr")->setChecked(false);
    named<QCheckBox>("chkKolvoBolshe0")->setChecked(true);
    // The spy starts here, so only the type change below is counted.
    QSignalSpy runs(filter(), &TFilterPanel::filterChanged);

    // The type change clears the D value, the ISO box and the comment memo, but keeps the article
    // and the stock box. It runs the query once and shows type 2's panel list from Config.
    chooseType(2);
    EXPECT_EQ(runs.count(), 1);
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QStringLiteral("GM-12")); // kept by default
    EXPECT_EQ(named<QLineEdit>("edtD")->text(), QString());
    EXPECT_FALSE(named<QCheckBox>("chkISOP")->isChecked());
    EXPECT_EQ(named<QPlainTextEdit>("mmoComment")->toPlainText(), QString());
    EXPECT_FALSE(named<QCheckBox>("chkCommentAndOr")->isChecked());
    EXPECT_TRUE(named<QCheckBox>("chkKolvoBolshe0")->isChecked());
    EXPECT_EQ(shownPanels(), ParseFilterList(Config->FiltersByItemIndex[2]));

    // With ClearArticleTipChange set, the type change empties the article as well.
    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("ClearArticleTipChange"), true);
    chooseType(3);
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QString());
}

TEST_F(FilterPanelTest, FastButtonsSelectTheirTypeAndClearTheArticleUnlessSetOtherwise)
{
    // The types are only loaded, not chosen, so the button must select its own index, 17 here.
    named<QComboBox>("cbbTip")->addItems(Config->TipByItemIndex);
    named<QComboBox>("cbbArticle")->setEditText(QStringLiteral("GM-12"));
    QSignalSpy runs(filter(), &TFilterPanel::filterChanged);
    named<QToolButton>("btnRazvertka")->click();
    EXPECT_EQ(named<QComboBox>("cbbTip")->currentIndex(), 17);
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QString());
    EXPECT_EQ(runs.count(), 1);

    // With ClearArticleFastBtnPress false, the menu action still selects its type, 13, but keeps
    // the typed article.
    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("ClearArticleFastBtnPress"), false);
    named<QComboBox>("cbbArticle")->setEditText(QStringLiteral("GM-12"));
    named<QAction>("mniSverloPlastin1")->trigger();
    EXPECT_EQ(named<QComboBox>("cbbTip")->currentIndex(), 13);
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QStringLiteral("GM-12"));
}

TEST_F(FilterPanelTest, ClearEmptiesTheArticleAndKeepsTypeAndPanels)
{
    chooseType(1);
    named<QComboBox>("cbbArticle")->setEditText(QStringLiteral("GM-12"));
    named<QLineEdit>("edtFL")->setText(QStringLiteral("20"));
    QSignalSpy runs(filter(), &TFilterPanel::filterChanged);
    named<QToolButton>("btnClearAll")->click();
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QString());
    EXPECT_EQ(named<QLineEdit>("edtFL")->text(), QString());
    EXPECT_EQ(named<QComboBox>("cbbTip")->currentIndex(), 1);
    EXPECT_FALSE(shownPanels().isEmpty());
    EXPECT_EQ(runs.count(), 1);
}

TEST_F(FilterPanelTest, UserChangesRunTheQueryOnceAndProgramChangesNever)
{
    filter()->ShowFilterPanels(QStringLiteral("ISO Alloy D Comment SOJ"));
    QCoreApplication::processEvents(); // lay the panels out before clicking into them
    QSignalSpy runs(filter(), &TFilterPanel::filterChanged);
    // These program clears must emit nothing.
    ClearControl(named<QCheckBox>("chkISOP"), true);
    ClearControl(named<QPlainTextEdit>("mmoPlastin"), true);
    ClearControl(named<QDateEdit>("clndrpckrDateOt"), true);
    filter()->ClearFilterControls(true, true);
    EXPECT_EQ(runs.count(), 0);

    // Each entry names one kind of user edit and performs it. The loop expects exactly one
    // filterChanged per edit, so an edit that emitted twice, or not at all, fails with its name.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"material box", [&] { QTest::mouseClick(named<QCheckBox>("chkISOK"), Qt::LeftButton); }},
        {"alloy button", [&] { QTest::mouseClick(named<QRadioButton>("rbAlloyHSS"), Qt::LeftButton); }},
        {"edit and Enter",
         [&] {
             QTest::keyClicks(named<QLineEdit>("edtD"), QStringLiteral("12"));
             // The two keystrokes and the Return together must give one run.
             QTest::keyClick(named<QLineEdit>("edtD"), Qt::Key_Return);
         }},
        {"memo key", [&] { QTest::keyClicks(named<QPlainTextEdit>("mmoComment"), QStringLiteral("x")); }},
        {"list entry", [&] { emit named<QComboBox>("cbbSOJ")->activated(1); }},
        {"article key", [&] { QTest::keyClicks(named<QComboBox>("cbbArticle"), QStringLiteral("G")); }},
        {"stock box", [&] { QTest::mouseClick(named<QCheckBox>("chkArhiv"), Qt::LeftButton); }},
    };
    for (const auto& [name, change] : changes) {
        runs.clear();
        change();
        EXPECT_EQ(runs.count(), 1) << name;
    }
}

TEST_F(FilterPanelTest, MovementNameListsTakeTypingOnTheirPage)
{
    // The issued page is selected before typing into its employee combos.
    named<QTabWidget>("pgcTools")->setCurrentWidget(named<QWidget>("tsVidano"));
    QSignalSpy runs(filter(), &TFilterPanel::filterChanged);
    for (const char* name : {"cbbOperator", "cbbKladovshik"}) {
        runs.clear();
        // Each typed letter is kept as the combo text and runs the query once.
        QTest::keyClicks(named<QComboBox>(name), QStringLiteral("x"));
        EXPECT_EQ(named<QComboBox>(name)->currentText(), QStringLiteral("x")) << name;
        EXPECT_EQ(runs.count(), 1) << name;
    }
}

TEST_F(FilterPanelTest, StockBoxesExcludeEachOther)
{
    // Checking the archive box unchecks the KolvoBolshe0 box.
    QTest::mouseClick(named<QCheckBox>("chkKolvoBolshe0"), Qt::LeftButton);
    QTest::mouseClick(named<QCheckBox>("chkArhiv"), Qt::LeftButton);
    EXPECT_FALSE(named<QCheckBox>("chkKolvoBolshe0")->isChecked());
    EXPECT_TRUE(named<QCheckBox>("chkArhiv")->isChecked());
}

TEST_F(FilterPanelTest, ArticleHistoryRemembersLongTextsOnceUpToTheChosenSize)
{
    named<QAction>("mniArticleHistori")->setChecked(true);
    named<QAction>("mniArticleHistori20")->setChecked(true);
    // leaveWith types a text and calls ArticleExit, as leaving the box does; the history only
    // records texts at that point.
    auto leaveWith = [&](const QString& text) {
        named<QComboBox>("cbbArticle")->setEditText(text);
        filter()->ArticleExit();
    };
    // Four letters are too short to keep, and abcde is kept. ' ABCDE ' matches abcde once spaces
    // and letter case are ignored, so the count stays 1.
    leaveWith(QStringLiteral("ABCD"));
    EXPECT_EQ(named<QComboBox>("cbbArticle")->count(), 0);
    leaveWith(QStringLiteral("abcde"));
    leaveWith(QStringLiteral(" ABCDE "));
    EXPECT_EQ(named<QComboBox>("cbbArticle")->count(), 1);
    // After 25 more texts the list is bounded, and the newest text stands at index 0.
    for (int i = 0; i < 25; ++i)
        leaveWith(QStringLiteral("ART-%1").arg(i));
    EXPECT_EQ(named<QComboBox>("cbbArticle")->count(), 21);
    EXPECT_EQ(named<QComboBox>("cbbArticle")->itemText(0), QStringLiteral("ART-24"));

    named<QAction>("mniArticleHistori")->trigger(); // off: the list empties
    EXPECT_EQ(named<QComboBox>("cbbArticle")->count(), 0);
}

TEST_F(FilterPanelTest, TextKeysAndPictureListsRefuseWhatTheyMust)
{
    filter()->ShowAllFilters();
    // A typed apostrophe, backquote or tilde is refused and the rest is kept, so A'`~1 becomes A1.
    QTest::keyClicks(named<QLineEdit>("edtMesto1"), QStringLiteral("A'`~1"));
    EXPECT_EQ(named<QLineEdit>("edtMesto1")->text(), QStringLiteral("A1"));
    // Typing into the picture list does not change its choice.
    QTest::keyClicks(named<QComboBox>("cbbPlnF"), QStringLiteral("T"));
    EXPECT_EQ(named<QComboBox>("cbbPlnF")->currentIndex(), 0);
    EXPECT_FALSE(named<QComboBox>("cbbPlnF")->itemIcon(1).isNull());
    EXPECT_TRUE(named<QComboBox>("cbbPlnF")->itemIcon(17).isNull()); // "X (Другая)" has no picture
}

TEST_F(FilterPanelTest, TheArticleBoxRefusesTypedQuotesButTakesPastedOnes)
{
    // Tool 5 gets an article with an apostrophe and a tilde; the doubled quote is SQL escaping.
    dm1->fdc1.setSql(QStringLiteral("UPDATE tools_sklad SET Article='O''Neil~10' WHERE ToolId=5"));
    dm1->fdc1.execSql();
    named<QComboBox>("cbbArticle")->setFocus();
    // Whether typed on the combo or on its line edit, the three characters are dropped.
    QTest::keyClicks(named<QComboBox>("cbbArticle"), QStringLiteral("O'`~N"));
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QStringLiteral("ON"));
    QTest::keyClicks(named<QComboBox>("cbbArticle")->lineEdit(), QStringLiteral("'`~"));
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QStringLiteral("ON"));

    named<QComboBox>("cbbArticle")->lineEdit()->clear();
    // A Ctrl+V paste keeps them. The search then finds tool 5 despite the letter case and the
    // trailing 10, with no message box.
    QGuiApplication::clipboard()->setText(QStringLiteral("o'neil~"));
    QTest::keyClick(named<QComboBox>("cbbArticle"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QStringLiteral("o'neil~"));
    window->SelectToolsByFilter();
    ASSERT_TRUE(dm1->fdqSkladByFilter.active());
    EXPECT_EQ(dm1->fdqSkladByFilter.recordCount(), 1);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(FilterPanelTest, OddTextStillOpensTheQuery)
{
    // The odd texts are a NUL, an unpaired surrogate, 1200 comma-joined pieces and a run of 60000
    // letters. Each goes into the article, the place and the comment; in the memo the commas
    // become newlines, giving 1200 lines.
    const QString nul(QChar(0));
    const QString loneSurrogate(QChar(0xD800));
    QStringList pieces;
    for (int i = 0; i < 1200; ++i)
        pieces << QStringLiteral("p%1").arg(i);
    const QString many = pieces.join(QLatin1Char(','));
    filter()->ShowAllFilters();
    for (const QString& odd : {nul + QStringLiteral("GM"), loneSurrogate + QStringLiteral("GM"), many,
                               QString(60000, QLatin1Char('z'))}) {
        SCOPED_TRACE(odd.left(20).toStdString());
        named<QComboBox>("cbbArticle")->setEditText(odd);
        named<QLineEdit>("edtMesto1")->setText(odd);
        named<QPlainTextEdit>("mmoComment")
            ->setPlainText(QString(odd).replace(QLatin1Char(','), QLatin1Char('\n')));
        const std::pair<QWidget*, TDbQuery*> pages[] = {
            {named<QWidget>("tsSklad"), &dm1->fdqSkladByFilter},
            {named<QWidget>("tsVidano"), &dm1->fdqVidanoByFilter}};
        // Both pages must open their query for each odd text.
        for (const auto& [page, query] : pages) {
            named<QTabWidget>("pgcTools")->setCurrentWidget(page);
            window->SelectToolsByFilter();
            EXPECT_TRUE(query->active());
        }
        // The message after << is evaluated only when the expectation fails, which is when boxes
        // holds something. Clearing keeps one text's boxes from counting against the next.
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().text.toStdString();
        dialogs.boxes.clear();
    }
}

TEST_F(FilterPanelTest, EmployeeListsAreLoadedOnceAndRefilledWhenTheCountChanges)
{
    // The first load fills both id combos, and index 0 holds 0 for the empty entry.
    filter()->LoadOperatorList();
    filter()->LoadKladovshikList();
    EXPECT_EQ(named<QComboBox>("cbbOperatorId")->count(), 14); // empty entry, admin and a dozen employees
    EXPECT_EQ(named<QComboBox>("cbbKladovshikId")->count(), 4);
    EXPECT_EQ(named<QComboBox>("cbbOperatorId")->itemText(0), QStringLiteral("0"));

    named<QComboBox>("cbbKladovshik")->setCurrentIndex(2);
    dm1->fdc1.setSql(QStringLiteral("UPDATE sotrudniki SET UFIO='Другое имя' WHERE UserId=10"));
    dm1->fdc1.execSql();
    filter()->LoadKladovshikList(); // same count: kept with its choice
    EXPECT_EQ(named<QComboBox>("cbbKladovshik")->currentIndex(), 2);
    // Hiding user 10 lowers the count, so the next load refills the list.
    dm1->fdc1.setSql(QStringLiteral("UPDATE sotrudniki SET UShow=FALSE WHERE UserId=10"));
    dm1->fdc1.execSql();
    filter()->LoadKladovshikList();
    EXPECT_EQ(named<QComboBox>("cbbKladovshikId")->count(), 3);
}

TEST_F(FilterPanelTest, QueryRunsOnThePageQueryAndAnApostropheFindsItsArticle)
{
    // The doubled quote escapes the apostrophe in SQL. The filter text o'neil must reach the query
    // as a literal apostrophe and find tool 5 regardless of case.
    dm1->fdc1.setSql(QStringLiteral("UPDATE tools_sklad SET Article='O''Neil 10' WHERE ToolId=5"));
    dm1->fdc1.execSql();
    named<QComboBox>("cbbArticle")->setEditText(QStringLiteral("o'neil"));
    window->SelectToolsByFilter();
    ASSERT_TRUE(dm1->fdqSkladByFilter.active());
    EXPECT_EQ(dm1->fdqSkladByFilter.recordCount(), 1);
    EXPECT_EQ(dm1->fdqSkladByFilter.asInteger(QStringLiteral("ToolId")), 5);

    named<QComboBox>("cbbArticle")->setEditText(QString());
    named<QTabWidget>("pgcTools")
        ->setCurrentWidget(named<QWidget>("tsVidano")); // switching the page queries it
    // No SelectToolsByFilter call here: the page switch alone opens the issued query, whose rows
    // carry OperFIO.
    EXPECT_TRUE(dm1->fdqVidanoByFilter.active());
    EXPECT_GT(dm1->fdqVidanoByFilter.recordCount(), 0);
    EXPECT_TRUE(dm1->fdqVidanoByFilter.hasField(QStringLiteral("OperFIO")));
    EXPECT_TRUE(dialogs.boxes.empty());
}

} // namespace
