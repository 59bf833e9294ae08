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
        ui().pnlMain->show(); // as after a login
        window->show();
        filter()->HideFilterPanels(true, true);
    }
    TFilterPanel* filter() { return window->filterPanel(); }
    // The filter panels' controls, found by name as a user finds them by caption.
    template <class T> T* p(const char* name)
    {
        T* control = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void chooseType(int index)
    {
        ui().cbbTip->clear();
        ui().cbbTip->addItems(Config->TipByItemIndex);
        ui().cbbTip->setCurrentIndex(index);
        emit ui().cbbTip->activated(index);
    }
};

TEST_F(FilterPanelTest, PanelsStandInListOrderWithTheirHeights)
{
    filter()->ShowFilterPanels(QStringLiteral("D FL,l Foo\tMesto"));
    EXPECT_EQ(filter()->ShownPanels(), (QStringList{"D", "FL", "L", "Mesto"}));
    EXPECT_EQ(ui().pnlFilter->height(), 35 * 3 + 146);
    EXPECT_FALSE(ui().pnlFilter->isHidden());

    filter()->HideFilterPanels(false, false);
    filter()->ShowFilterPanels(QString()); // an empty list leaves the area as it was
    EXPECT_TRUE(ui().pnlFilter->isHidden());
    EXPECT_TRUE(filter()->ShownPanels().isEmpty());

    filter()->ShowAllFilters();
    const QStringList all = filter()->ShownPanels();
    ASSERT_EQ(all.size(), 34);
    EXPECT_EQ(all.first(), QStringLiteral("Alloy"));
    EXPECT_EQ(all.last(), QStringLiteral("MehCif"));
}

TEST_F(FilterPanelTest, TypeChangeEmptiesValuesButNotTheOrBoxesOrTheBars)
{
    ui().cbbArticle->setEditText(QStringLiteral("GM-12"));
    p<QLineEdit>("edtD")->setText(QStringLiteral("10"));
    p<QCheckBox>("chkISOP")->setChecked(true);
    p<QPlainTextEdit>("mmoComment")->setPlainText(QStringLiteral("A"));
    p<QCheckBox>("chkCommentAndOr")->setChecked(false);
    ui().chkKolvoBolshe0->setChecked(true);
    QSignalSpy runs(filter(), &TFilterPanel::filterChanged);

    chooseType(1);
    EXPECT_EQ(runs.count(), 1);
    EXPECT_EQ(ui().cbbArticle->currentText(), QStringLiteral("GM-12")); // kept by default
    EXPECT_EQ(p<QLineEdit>("edtD")->text(), QString());
    EXPECT_FALSE(p<QCheckBox>("chkISOP")->isChecked());
    EXPECT_EQ(p<QPlainTextEdit>("mmoComment")->toPlainText(), QString());
    EXPECT_FALSE(p<QCheckBox>("chkCommentAndOr")->isChecked());
    EXPECT_TRUE(ui().chkKolvoBolshe0->isChecked());
    EXPECT_EQ(filter()->ShownPanels(), ParseFilterList(Config->FiltersByItemIndex[1]));

    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("ClearArticleTipChange"), true);
    chooseType(2);
    EXPECT_EQ(ui().cbbArticle->currentText(), QString());
}

TEST_F(FilterPanelTest, FastButtonsSelectTheirTypeAndClearTheArticleUnlessSetOtherwise)
{
    ui().cbbTip->addItems(Config->TipByItemIndex);
    ui().cbbArticle->setEditText(QStringLiteral("GM-12"));
    QSignalSpy runs(filter(), &TFilterPanel::filterChanged);
    ui().btnRazvertka->click();
    EXPECT_EQ(ui().cbbTip->currentIndex(), 17);
    EXPECT_EQ(ui().cbbArticle->currentText(), QString());
    EXPECT_EQ(runs.count(), 1);

    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("ClearArticleFastBtnPress"), false);
    ui().cbbArticle->setEditText(QStringLiteral("GM-12"));
    ui().mniSverloPlastin1->trigger();
    EXPECT_EQ(ui().cbbTip->currentIndex(), 13);
    EXPECT_EQ(ui().cbbArticle->currentText(), QStringLiteral("GM-12"));
}

TEST_F(FilterPanelTest, ClearEmptiesTheArticleAndKeepsTypeAndPanels)
{
    chooseType(1);
    ui().cbbArticle->setEditText(QStringLiteral("GM-12"));
    p<QLineEdit>("edtFL")->setText(QStringLiteral("20"));
    QSignalSpy runs(filter(), &TFilterPanel::filterChanged);
    ui().btnClearAll->click();
    EXPECT_EQ(ui().cbbArticle->currentText(), QString());
    EXPECT_EQ(p<QLineEdit>("edtFL")->text(), QString());
    EXPECT_EQ(ui().cbbTip->currentIndex(), 1);
    EXPECT_FALSE(filter()->ShownPanels().isEmpty());
    EXPECT_EQ(runs.count(), 1);
}

TEST_F(FilterPanelTest, UserChangesRunTheQueryOnceAndProgramChangesNever)
{
    filter()->ShowFilterPanels(QStringLiteral("ISO Alloy D Comment SOJ"));
    QCoreApplication::processEvents(); // lay the panels out before clicking into them
    QSignalSpy runs(filter(), &TFilterPanel::filterChanged);
    ClearControl(p<QCheckBox>("chkISOP"), true);
    ClearControl(p<QPlainTextEdit>("mmoPlastin"), true);
    ClearControl(ui().clndrpckrDateOt, true);
    filter()->ClearFilterControls(true, true);
    EXPECT_EQ(runs.count(), 0);

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"material box", [&] { QTest::mouseClick(p<QCheckBox>("chkISOK"), Qt::LeftButton); }},
        {"alloy button", [&] { QTest::mouseClick(p<QRadioButton>("rbAlloyHSS"), Qt::LeftButton); }},
        {"edit and Enter",
         [&] {
             QTest::keyClicks(p<QLineEdit>("edtD"), QStringLiteral("12"));
             QTest::keyClick(p<QLineEdit>("edtD"), Qt::Key_Return);
         }},
        {"memo key", [&] { QTest::keyClicks(p<QPlainTextEdit>("mmoComment"), QStringLiteral("x")); }},
        {"list entry", [&] { emit p<QComboBox>("cbbSOJ")->activated(1); }},
        {"article key", [&] { QTest::keyClicks(ui().cbbArticle, QStringLiteral("G")); }},
        {"stock box", [&] { QTest::mouseClick(ui().chkArhiv, Qt::LeftButton); }},
    };
    for (const auto& [name, change] : changes) {
        runs.clear();
        change();
        EXPECT_EQ(runs.count(), 1) << name;
    }
}

TEST_F(FilterPanelTest, StockBoxesExcludeEachOther)
{
    QTest::mouseClick(ui().chkKolvoBolshe0, Qt::LeftButton);
    QTest::mouseClick(ui().chkArhiv, Qt::LeftButton);
    EXPECT_FALSE(ui().chkKolvoBolshe0->isChecked());
    EXPECT_TRUE(ui().chkArhiv->isChecked());
}

TEST_F(FilterPanelTest, ArticleHistoryRemembersLongTextsOnceUpToTheChosenSize)
{
    ui().mniArticleHistori->setChecked(true);
    ui().mniArticleHistori20->setChecked(true);
    auto leaveWith = [&](const QString& text) {
        ui().cbbArticle->setEditText(text);
        filter()->ArticleExit();
    };
    leaveWith(QStringLiteral("ABCD"));
    EXPECT_EQ(ui().cbbArticle->count(), 0);
    leaveWith(QStringLiteral("abcde"));
    leaveWith(QStringLiteral(" ABCDE "));
    EXPECT_EQ(ui().cbbArticle->count(), 1);
    for (int i = 0; i < 25; ++i)
        leaveWith(QStringLiteral("ART-%1").arg(i));
    EXPECT_EQ(ui().cbbArticle->count(), 21);
    EXPECT_EQ(ui().cbbArticle->itemText(0), QStringLiteral("ART-24"));

    ui().mniArticleHistori->trigger(); // off: the list empties
    EXPECT_EQ(ui().cbbArticle->count(), 0);
}

TEST_F(FilterPanelTest, TextKeysAndPictureListsRefuseWhatTheyMust)
{
    QTest::keyClicks(p<QLineEdit>("edtMesto1"), QStringLiteral("A'`~1"));
    EXPECT_EQ(p<QLineEdit>("edtMesto1")->text(), QStringLiteral("A1"));
    filter()->ShowAllFilters();
    QTest::keyClicks(p<QComboBox>("cbbPlnF"), QStringLiteral("T"));
    EXPECT_EQ(p<QComboBox>("cbbPlnF")->currentIndex(), 0);
    EXPECT_FALSE(p<QComboBox>("cbbPlnF")->itemIcon(1).isNull());
    EXPECT_TRUE(p<QComboBox>("cbbPlnF")->itemIcon(17).isNull()); // "X (Другая)" has no picture
}

TEST_F(FilterPanelTest, TheArticleBoxRefusesTypedQuotesButTakesPastedOnes)
{
    dm1->fdc1.setSql(QStringLiteral("UPDATE tools_sklad SET Article='O''Neil~10' WHERE ToolId=5"));
    dm1->fdc1.execSql();
    ui().cbbArticle->setFocus();
    QTest::keyClicks(ui().cbbArticle, QStringLiteral("O'`~N"));
    EXPECT_EQ(ui().cbbArticle->currentText(), QStringLiteral("ON"));
    QTest::keyClicks(ui().cbbArticle->lineEdit(), QStringLiteral("'`~"));
    EXPECT_EQ(ui().cbbArticle->currentText(), QStringLiteral("ON"));

    ui().cbbArticle->lineEdit()->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("o'neil~"));
    QTest::keyClick(ui().cbbArticle, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui().cbbArticle->currentText(), QStringLiteral("o'neil~"));
    window->SelectToolsByFilter();
    ASSERT_TRUE(dm1->fdqSkladByFilter.active());
    EXPECT_EQ(dm1->fdqSkladByFilter.recordCount(), 1);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(FilterPanelTest, OddTextStillOpensTheQuery)
{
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
        ui().cbbArticle->setEditText(odd);
        p<QLineEdit>("edtMesto1")->setText(odd);
        p<QPlainTextEdit>("mmoComment")
            ->setPlainText(QString(odd).replace(QLatin1Char(','), QLatin1Char('\n')));
        const std::pair<QWidget*, TDbQuery*> pages[] = {{ui().tsSklad, &dm1->fdqSkladByFilter},
                                                        {ui().tsVidano, &dm1->fdqVidanoByFilter}};
        for (const auto& [page, query] : pages) {
            ui().pgcTools->setCurrentWidget(page);
            window->SelectToolsByFilter();
            EXPECT_TRUE(query->active());
        }
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().text.toStdString();
        dialogs.boxes.clear();
    }
}

TEST_F(FilterPanelTest, EmployeeListsAreLoadedOnceAndRefilledWhenTheCountChanges)
{
    filter()->LoadOperatorList();
    filter()->LoadKladovshikList();
    EXPECT_EQ(ui().cbbOperatorId->count(), 14); // empty entry, admin and a dozen employees
    EXPECT_EQ(ui().cbbKladovshikId->count(), 4);
    EXPECT_EQ(ui().cbbOperatorId->itemText(0), QStringLiteral("0"));

    ui().cbbKladovshik->setCurrentIndex(2);
    dm1->fdc1.setSql(QStringLiteral("UPDATE sotrudniki SET UFIO='Другое имя' WHERE UserId=10"));
    dm1->fdc1.execSql();
    filter()->LoadKladovshikList(); // same count: kept with its choice
    EXPECT_EQ(ui().cbbKladovshik->currentIndex(), 2);
    dm1->fdc1.setSql(QStringLiteral("UPDATE sotrudniki SET UShow=FALSE WHERE UserId=10"));
    dm1->fdc1.execSql();
    filter()->LoadKladovshikList();
    EXPECT_EQ(ui().cbbKladovshikId->count(), 3);
}

TEST_F(FilterPanelTest, QueryRunsOnThePageQueryAndAnApostropheFindsItsArticle)
{
    dm1->fdc1.setSql(QStringLiteral("UPDATE tools_sklad SET Article='O''Neil 10' WHERE ToolId=5"));
    dm1->fdc1.execSql();
    ui().cbbArticle->setEditText(QStringLiteral("o'neil"));
    window->SelectToolsByFilter();
    ASSERT_TRUE(dm1->fdqSkladByFilter.active());
    EXPECT_EQ(dm1->fdqSkladByFilter.recordCount(), 1);
    EXPECT_EQ(dm1->fdqSkladByFilter.asInteger(QStringLiteral("ToolId")), 5);

    ui().cbbArticle->setEditText(QString());
    ui().pgcTools->setCurrentWidget(ui().tsVidano); // switching the page queries it
    EXPECT_TRUE(dm1->fdqVidanoByFilter.active());
    EXPECT_GT(dm1->fdqVidanoByFilter.recordCount(), 0);
    EXPECT_TRUE(dm1->fdqVidanoByFilter.hasField(QStringLiteral("OperFIO")));
    EXPECT_TRUE(dialogs.boxes.empty());
}

} // namespace
