/*
 * Tests how filter-panel texts become a stored ToolRecord, then the tool editor's add, edit, load
 * and delete flows in the main window. The fixture builds a 60-tool database, fills the type combo
 * from the config and shows the stock page. Tests drive widgets by object name, answer boxes
 * through the scripted dialogs, and read tools_sklad back through dm1's fdq1. Each test checks the
 * boxes shown, the rows stored and, where it matters, the current record of fdqSkladByFilter.
 */
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "catalogue/CataloguePages.h"
#include "catalogue/DbGridModel.h"
#include "catalogue/FilterPanel.h"
#include "catalogue/ToolEditor.h"
#include "catalogue/ToolRecord.h"
#include "data/ToolTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>

namespace
{

TEST(ToolRecordTest, ControlTextsBecomeStoredValues)
{
    FilterState s;
    // Three spaces and 150 letters come out as exactly 100 letters, so the text is trimmed before
    // it is cut.
    s.article = QStringLiteral("   ") + QString(150, QLatin1Char('A'));
    s.tipId = QStringLiteral(" 7 ");
    // Text that is not a number is stored as 0.0, not as null.
    s.D = QStringLiteral("abc");
    s.FL = QStringLiteral("30");
    s.RL = QStringLiteral("20");
    // A range gives 0, not either end of it.
    s.Z = QStringLiteral("10-20");
    s.PlnL = QStringLiteral("02");
    // Blank text stores null rather than 0; R1, never set, is null too.
    s.L = QStringLiteral(" ");
    // The letters come out in the order P, K, H, whatever order the flags were set in.
    s.isoP = s.isoK = s.isoH = true;
    s.alloy = FilterState::Alloy::Hard;
    // Each line is trimmed, the empty third line is dropped and the rest are joined with a
    // newline.
    s.comment = {QStringLiteral(" первая"), QStringLiteral("вторая "), QString()};
    const ToolRecord r = ToolRecordFrom(s);
    EXPECT_EQ(r.Article, QString(100, QLatin1Char('A')));
    EXPECT_EQ(r.TipId, 7);
    EXPECT_EQ(r.value(u"D"), QVariant(0.0));
    EXPECT_EQ(r.value(u"RL"), QVariant(30.0));
    EXPECT_EQ(r.value(u"Z"), QVariant(qint64(0)));
    EXPECT_EQ(r.value(u"PlnL"), QVariant(2.0));
    EXPECT_TRUE(r.value(u"L").isNull());
    EXPECT_TRUE(r.value(u"R1").isNull());
    EXPECT_EQ(r.value(u"ISO"), QVariant(QStringLiteral("PKH")));
    EXPECT_EQ(r.value(u"Alloy"), QVariant(QStringLiteral("Hard")));
    EXPECT_EQ(r.value(u"Comment"), QVariant(QStringLiteral("первая\nвторая")));

    // In each case listed, RL takes the larger of the FL and RL texts, and stays null only when
    // both are empty.
    const std::tuple<const char*, const char*, QVariant> rl[] = {
        {"30", "", 30.0}, {"", "20", 20.0}, {"", "", QVariant()}, {"10", "25", 25.0}};
    for (const auto& [fl, rlText, expected] : rl) {
        FilterState t;
        t.FL = QLatin1String(fl);
        t.RL = QLatin1String(rlText);
        EXPECT_EQ(ToolRecordFrom(t).value(u"RL"), expected) << fl << "/" << rlText;
    }
}

class ToolEditorTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Sixty tools are created, so any tool added by a test gets an id above 60.
        createDatabase(60);
        makeWindow();
        // The config must be loaded first, because TipByItemIndex comes from it.
        InitConfig(*Config, *dm1);
        named<QComboBox>("cbbTip")->addItems(Config->TipByItemIndex);
        named<QWidget>("pnlMain")->show();
        // Showing the window makes the isHidden checks reflect what a user would see.
        window->show();
        window->ShowCataloguePage(int(CatalogPage::Sklad));
        dialogs.boxes.clear();
    }
    TToolEditor* editor() { return window->findChild<TToolEditor*>(); }
    // The filter panels' controls, found by name as a user finds them by caption.
    QVariant stored(qint64 toolId, const char* column)
    {
        // Returns the text "<no row>" when the tool is gone, so a deleted row is told apart from a
        // NULL column.
        TDbQuery& q = dm1->fdq1;
        q.setSql(QStringLiteral("SELECT * FROM tools_sklad WHERE ToolId=:pId"));
        q.setInteger(QStringLiteral("pId"), toolId);
        q.open();
        return q.isEmpty() ? QVariant(QStringLiteral("<no row>")) : q.value(QLatin1String(column));
    }
    qint64 toolIdOf(const QString& article)
    {
        TDbQuery& q = dm1->fdq1;
        q.setSql(QStringLiteral("SELECT ToolId FROM tools_sklad WHERE Article=:pA"));
        q.setString(QStringLiteral("pA"), article);
        q.open();
        // 0 means no tool has that article; tests use it to confirm that nothing was saved.
        return q.isEmpty() ? 0 : q.asInteger(QStringLiteral("ToolId"));
    }
    void exec(const QString& sql)
    {
        dm1->fdc1.setSql(sql);
        dm1->fdc1.execSql();
    }
    void currentRowIs(qint64 toolId)
    {
        // Finds the tool's record index in the filtered query, then rowOf turns it into the grid
        // row before it becomes current; a tool not in the list fails the test.
        for (int i = 0; i < dm1->fdqSkladByFilter.recordCount(); ++i) {
            dm1->fdqSkladByFilter.moveTo(i);
            if (dm1->fdqSkladByFilter.asInteger(QStringLiteral("ToolId")) == toolId) {
                ui().dbgrdhTools->setCurrentIndex(ui().gridModel()->index(ui().gridModel()->rowOf(i), 0));
                return;
            }
        }
        FAIL() << "tool " << toolId << " not listed";
    }
};

TEST_F(ToolEditorTest, AddingSavesTheToolAndMakesItTheCurrentRow)
{
    named<QAction>("mniToolSkladAdd")->trigger();
    EXPECT_FALSE(named<QWidget>("pnlToolAddEdit")->isHidden());
    EXPECT_TRUE(named<QCheckBox>("chkArhiv")->isChecked());
    EXPECT_FALSE(named<QToolButton>("btnToolAdd")->isHidden());
    EXPECT_TRUE(named<QToolButton>("btnToolEdit")->isHidden());

    named<QComboBox>("cbbTip")->setCurrentIndex(1);
    emit named<QComboBox>("cbbTip")->activated(1); // the type's panels show
    // The surrounding spaces are trimmed on save, which is why the lookup below uses the bare
    // article.
    filter()->SetArticle(QStringLiteral("  NEW-END-MILL-10 "));
    named<QLineEdit>("edtD")->setText(QStringLiteral("10"));
    // Only FL is filled, and RL is stored as 22, as in the first case of the RL table above.
    named<QLineEdit>("edtFL")->setText(QStringLiteral("22"));
    named<QCheckBox>("chkISOK")->setChecked(true);
    named<QCheckBox>("chkISOP")->setChecked(true);
    named<QToolButton>("btnToolAdd")->click();

    const qint64 id = toolIdOf(QStringLiteral("NEW-END-MILL-10"));
    ASSERT_GT(id, 60);
    // The one box is the confirmation, which the scripted dialogs answer without an explicit
    // answer set.
    EXPECT_EQ(dialogs.boxes.size(), 1u); // the confirmation
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("Добавить инструмент?\r\nАртикул: NEW-END-MILL-10\r\nТип: "
                             "Концевая фреза"));
    EXPECT_EQ(stored(id, "ISO").toString(), QStringLiteral("PK"));
    EXPECT_EQ(stored(id, "RL").toDouble(), 22.0);
    // A new tool starts with a quantity of 0 and no QR code.
    EXPECT_EQ(stored(id, "Kolvo").toInt(), 0);
    EXPECT_TRUE(stored(id, "QRCode").isNull());
    EXPECT_TRUE(named<QWidget>("pnlToolAddEdit")->isHidden());
    EXPECT_EQ(dm1->fdqSkladByFilter.asInteger(QStringLiteral("ToolId")), id);
}

TEST_F(ToolEditorTest, ALongArticleIsStoredCutAndTheFilterShowsWhatWasStored)
{
    named<QAction>("mniToolSkladAdd")->trigger();
    named<QComboBox>("cbbTip")->setCurrentIndex(1);
    // 131 characters including a NUL; the NUL is dropped and the remaining 130 are cut to 100,
    // giving "LONG-" and 95 x's.
    const QString article = QStringLiteral("LONG-") + QString(QChar(0)) + QString(125, QLatin1Char('x'));
    filter()->SetArticle(article);
    named<QToolButton>("btnToolAdd")->click();

    const QString stored = QStringLiteral("LONG-") + QString(95, QLatin1Char('x'));
    const qint64 id = toolIdOf(stored);
    ASSERT_GT(id, 0);
    // The filter is set to the stored text, not the typed one, so exactly the new tool is listed.
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), stored);
    EXPECT_EQ(dm1->fdqSkladByFilter.recordCount(), 1);
    EXPECT_EQ(dm1->fdqSkladByFilter.asInteger(QStringLiteral("ToolId")), id);
}

TEST_F(ToolEditorTest, ChecksRefuseShortArticlesMissingTypesAndDuplicates)
{
    editor()->StartAdding();
    named<QComboBox>("cbbTip")->setCurrentIndex(1);
    // Two letters after trimming, below the three-character minimum.
    filter()->SetArticle(QStringLiteral("   ab"));
    // SaveTool returns 0 whenever it refuses, and the editing panel stays open.
    EXPECT_EQ(editor()->SaveTool(true), 0);
    // This article already belongs to tool 1.
    filter()->SetArticle(QStringLiteral("KV-01-000001"));
    EXPECT_EQ(editor()->SaveTool(true), 0);
    // Index 0 is no type; it gets the same message as the short article.
    named<QComboBox>("cbbTip")->setCurrentIndex(0);
    EXPECT_EQ(editor()->SaveTool(true), 0);
    ASSERT_EQ(dialogs.boxes.size(), 3u);
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("Артикул минимум 3 символа.\r\nУкажите тип инструмента."));
    EXPECT_EQ(dialogs.boxes[1].text,
              QStringLiteral("В каталоге уже существует инструмент с таким артикулом.\r\n"
                             "Артикул должен быть уникальным.\r\nАртикул: KV-01-000001\r\n"
                             "ToolId в базе: 1"));
    EXPECT_EQ(dialogs.boxes[2].text, dialogs.boxes[0].text);
    EXPECT_FALSE(named<QWidget>("pnlToolAddEdit")->isHidden());
}

TEST_F(ToolEditorTest, ChangingNamesBothIdsOnADuplicateAndSavesUnchangedArticles)
{
    currentRowIs(5);
    named<QAction>("mniToolSkladEdit")->trigger();
    EXPECT_EQ(named<QLineEdit>("edtToolId")->text(), QStringLiteral("5"));
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), QStringLiteral("KV-05-000005"));
    // The combo index matches the tool's type id.
    EXPECT_EQ(named<QComboBox>("cbbTip")->currentIndex(), 5);

    filter()->SetArticle(QStringLiteral("KV-01-000001"));
    EXPECT_EQ(editor()->SaveTool(false), 0);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // On an edit, the duplicate message names both the tool being edited and the one holding the
    // article.
    EXPECT_TRUE(dialogs.boxes[0].text.endsWith(QStringLiteral("ToolId текущий: 5\r\nToolId в базе: 1")));

    // The tool's own article is not treated as a duplicate, so the save goes through and returns
    // the tool's id.
    filter()->SetArticle(QStringLiteral("KV-05-000005"));
    named<QLineEdit>("edtMesto1")->setText(QStringLiteral("Z9"));
    EXPECT_EQ(editor()->SaveTool(false), 5);
    EXPECT_EQ(stored(5, "Mesto1").toString(), QStringLiteral("Z9"));
}

TEST_F(ToolEditorTest, NoToTheConfirmationLeavesEditModeWithoutQueryOrSave)
{
    editor()->StartAdding();
    named<QComboBox>("cbbTip")->setCurrentIndex(2);
    filter()->SetArticle(QStringLiteral("UNSAVED-1"));
    // queryRequested must stay silent, so declining does not reload the list.
    QSignalSpy queries(editor(), &TToolEditor::queryRequested);
    dialogs.answers = {false};
    named<QToolButton>("btnToolAdd")->click();
    EXPECT_TRUE(named<QWidget>("pnlToolAddEdit")->isHidden());
    EXPECT_EQ(queries.count(), 0);
    EXPECT_EQ(toolIdOf(QStringLiteral("UNSAVED-1")), 0);
}

TEST_F(ToolEditorTest, LoadingReadsLettersAndAlloyCodesExactly)
{
    // Lowercase codes that the combo lists would accept.
    exec(QStringLiteral("UPDATE tools_sklad SET ISO='kp', Alloy='hard', PlnF='c (ромб 80)' WHERE ToolId=7"));
    editor()->LoadToolIntoFilter(7);
    // ISO letters match case-sensitively, so "kp" checks neither box, and "hard" leaves the alloy
    // at rbAlloyNet.
    EXPECT_FALSE(named<QCheckBox>("chkISOK")->isChecked());
    EXPECT_FALSE(named<QCheckBox>("chkISOP")->isChecked());
    EXPECT_TRUE(named<QRadioButton>("rbAlloyNet")->isChecked());
    EXPECT_EQ(named<QComboBox>("cbbPlnF")->currentText(),
              QStringLiteral("C (Ромб 80)")); // list entries ignore case
}

TEST_F(ToolEditorTest, DeleteIsRefusedForIssuedToolsAndJumpsToTheirIssues)
{
    TDbQuery& q = dm1->fdq1;
    q.setSql(QStringLiteral("SELECT ToolId FROM tools_vidano"));
    q.open();
    // Takes the tool of the first issue row, so the tool is certain to be issued.
    const qint64 issued = q.asInteger(QStringLiteral("ToolId"));
    const QString article = stored(issued, "Article").toString();
    currentRowIs(issued);
    dialogs.answers = {true};
    named<QAction>("mniToolSkladDelete")->trigger();
    EXPECT_EQ(stored(issued, "Article").toString(), article); // still there
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(
        QStringLiteral("Нельзя удалить инструмент. Он числится в выданных.")));
    // After the refusal, the Vidano page is shown, filtered by the tool's article, with its issues
    // listed.
    EXPECT_EQ(named<QTabWidget>("pgcTools")->currentWidget(), named<QWidget>("tsVidano"));
    EXPECT_EQ(named<QComboBox>("cbbArticle")->currentText(), article);
    EXPECT_GT(dm1->fdqVidanoByFilter.recordCount(), 0);
}

TEST_F(ToolEditorTest, DeleteKeepsWrittenOffRows)
{
    // Tool 9 is no longer issued, but it now has a written-off row.
    exec(QStringLiteral("DELETE FROM tools_vidano WHERE ToolId=9"));
    exec(
        QStringLiteral("INSERT INTO tools_spisano (ToolId, OperatorId, KladovshikId, KolvoSpisano, DateOper) "
                       "VALUES (9, 2, 1, 1, NOW())"));
    // Reselecting refreshes the list, so currentRowIs sees the change.
    window->SelectToolsByFilter();
    currentRowIs(9);
    named<QAction>("mniToolSkladDelete")->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(
        dialogs.boxes[0].text.startsWith(QStringLiteral("Удалить инструмент?\r\nАртикул: KV-09-000009")));
    EXPECT_EQ(stored(9, "Article").toString(), QStringLiteral("<no row>"));
    dm1->fdq1.setSql(QStringLiteral("SELECT COUNT(SpisanoId) AS Cnt FROM tools_spisano WHERE ToolId=9"));
    dm1->fdq1.open();
    // The written-off row outlives its tool.
    EXPECT_EQ(dm1->fdq1.asInteger(QStringLiteral("Cnt")), 1);
}

} // namespace
