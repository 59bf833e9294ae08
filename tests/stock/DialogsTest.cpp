/*
 * Drives the four stock movement dialogs through their widgets over a fresh database: receipt,
 * issue, return from issue and return from regrinding. The tests check stored quantities, recorded
 * message boxes, visibility and layout. Each fixture adds a tool, plus employees or issue rows
 * where needed, opens the catalogue page the dialog reads its tool from, then builds and shows the
 * dialog. The *Boxes helpers give named access to the dialog's child widgets. TearDown destroys
 * the dialog before the base fixture tears down. A parameterised suite at the end feeds bad text
 * into every quantity box.
 */
#include "DialogBoxes.h"
#include "DialogFixture.h"

#include "core/IniFile.h"
#include "core/ListFiles.h"
#include "stock/FPeretochkaVozvrat.h"
#include "stock/FSkladPostuplenie.h"
#include "stock/FSkladVidacha.h"
#include "stock/FVidanoVozvrat.h"

#include <QKeyEvent>

namespace
{

// This is expected when the total received is non-zero but below the new count, for example 2
// total with 3 new.
const QString kQuantityBelowNew =
    QStringLiteral("\"Кол-во\" должно быть равно нулю, либо больше или равно \"Новых\"");

// ---- Receipt

class ReceiptDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The five counts are total, new, in workshop, in regrinding and scrapped, the same order
        // the set-mode question lists them. This tool starts with 2 in stock, 1 of them new.
        tool = addTool({2, 1, 0, 0, 0});
        openPage(CatalogPage::Sklad);
        dialog = std::make_unique<TfrmSkladPostuplenie>(*dm1, *Config);
        boxes = std::make_unique<ReceiptBoxes>(*dialog);
        dialog->show();
    }
    void TearDown() override
    {
        dialog.reset();
        DialogTest::TearDown();
    }
    ReceiptBoxes& ui() { return *boxes; }
    QString levels()
    {
        // Reads the three stock levels of the only tool row as one "red,yellow,green" string, so
        // one comparison checks all three.
        return scalar(QStringLiteral(
                          "SELECT KolvoRed || ',' || KolvoYellow || ',' || KolvoGreen FROM tools_sklad"))
            .toString();
    }

    int tool = 0;
    std::unique_ptr<TfrmSkladPostuplenie> dialog;
    std::unique_ptr<ReceiptBoxes> boxes;
};

TEST_F(ReceiptDialogTest, AddModeReceivesAndCloses)
{
    // 305 is the add-mode height; set mode grows the dialog to 410 to show the extra count boxes.
    EXPECT_EQ(dialog->height(), 305);
    EXPECT_EQ(ui().btnAdd->text(), QStringLiteral("Добавить"));
    EXPECT_FALSE(ui().edtKolvoVCehuSet->isVisible());
    EXPECT_EQ(ui().edtArticle->text(), QStringLiteral("Фреза 10"));
    ui().edtKolvoNewAdd->setText(QStringLiteral("3"));
    ui().btnAdd->click();
    // With only the new count filled in, both total and new rise by 3: 2+3=5 and 1+3=4.
    EXPECT_EQ(quantities(tool), (ToolQuantities{5, 4, 0, 0, 0}));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dm1->fdqSkladByFilter.asInteger(QStringLiteral("Kolvo")), 5); // the page shows it
}

TEST_F(ReceiptDialogTest, RefusalsKeepTheDialogOpen)
{
    ui().edtKolvoAdd->setText(QStringLiteral("2"));
    ui().edtKolvoNewAdd->setText(QStringLiteral("3"));
    ui().btnAdd->click();
    EXPECT_EQ(lastBox(), kQuantityBelowNew);
    ui().edtKolvoAdd->clear();
    ui().edtKolvoNewAdd->clear();
    // In set mode with both boxes empty, the dialog asks for a quantity instead of storing zeros.
    ui().chkSetValue->click();
    ui().btnAdd->click();
    EXPECT_EQ(lastBox(), QStringLiteral("Укажите кол-во инструмента."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(quantities(tool), (ToolQuantities{2, 1, 0, 0, 0}));
}

TEST_F(ReceiptDialogTest, SetModeAsksAndOverwrites)
{
    ui().chkSetValue->click();
    EXPECT_EQ(dialog->height(), 410);
    EXPECT_EQ(ui().lblKolvoPlus->text(), QStringLiteral("="));
    EXPECT_EQ(ui().btnAdd->text(), QStringLiteral("Установить значение"));
    EXPECT_TRUE(ui().edtKolvoVSpisanoSet->isVisible());
    ui().edtKolvoAdd->setText(QStringLiteral("4"));
    ui().edtKolvoNewAdd->setText(QStringLiteral("1"));
    // The first question is answered no, so nothing is stored and the dialog stays open. The next
    // click goes ahead.
    dialogs.answers = {false};
    ui().btnAdd->click();
    EXPECT_EQ(lastBox(),
              QStringLiteral("Вы точно хотите установить новые значения, а не добавить их?\r\nКол-во = "
                             "4\r\nНовых = 1\r\nВ цеху = 0\r\nВ переточке = 0\r\nВ списанных = 0"));
    EXPECT_EQ(dialogs.boxes.back().kind, BoxKind::Question);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(quantities(tool), (ToolQuantities{2, 1, 0, 0, 0}));
    // Changes the workshop and scrapped counts without the dialog knowing. Set mode writes its own
    // boxes, all zero here, so the row ends as 4,1,0,0,0 and these values are overwritten.
    exec(QStringLiteral("UPDATE tools_sklad SET KolvoVCehu=7, KolvoVSpisano=2"));
    ui().btnAdd->click();
    EXPECT_EQ(quantities(tool), (ToolQuantities{4, 1, 0, 0, 0}));
    EXPECT_FALSE(dialog->isVisible());
    dialog->show(); // every showing starts in add mode
    EXPECT_FALSE(ui().chkSetValue->isChecked());
    EXPECT_EQ(dialog->height(), 305);
}

TEST_F(ReceiptDialogTest, LevelsAreTypedAndStoredWhenTheBoxIsLeftOrTheDialogCloses)
{
    ui().cbbLevels->setFocus();
    QTest::keyClicks(ui().cbbLevels, QStringLiteral("2.4.10,"));
    // The typed "." passes through the levels key filter as a comma, and the trailing comma is
    // refused because two commas are already there.
    EXPECT_EQ(ui().cbbLevels->currentText(), QStringLiteral("2,4,10")); // "." typed as ",", no third comma
    dialog->reject();                                                   // the window's close button
    EXPECT_EQ(levels(), QStringLiteral("2,4,10"));

    dialog->show();
    EXPECT_EQ(ui().cbbLevels->currentText(), QStringLiteral("2,4,10"));
    // The cases are out of order, all equal, two values, a value with four digits, and spaces
    // after commas. Enter empties the box, keeps the stored levels and shows no box.
    for (const char* invalid : {"4,2,10", "1,1,1", "2,4", "1000,1,2", "2, 4, 10"}) {
        ui().cbbLevels->setEditText(QString::fromUtf8(invalid));
        QTest::keyClick(ui().cbbLevels, Qt::Key_Return);
        EXPECT_EQ(ui().cbbLevels->currentText(), QString()) << invalid;
        EXPECT_EQ(levels(), QStringLiteral("2,4,10")) << invalid;
    }
    EXPECT_TRUE(dialogs.boxes.empty());
    ui().cbbLevels->setEditText(QStringLiteral("1,2,4"));
    QTest::keyClick(ui().cbbLevels, Qt::Key_Return);
    EXPECT_EQ(levels(), QStringLiteral("1,2,4"));
    EXPECT_TRUE(dialog->isVisible()); // Enter stores the levels, it is not a receipt
    // An empty box is stored as 0,0,0 when the dialog closes, and 0,0,0 shows as an empty box at
    // the next showing.
    ui().cbbLevels->setEditText(QString());
    dialog->reject();
    EXPECT_EQ(levels(), QStringLiteral("0,0,0"));
    dialog->show();
    EXPECT_EQ(ui().cbbLevels->currentText(), QString());
}

TEST_F(ReceiptDialogTest, PresetsComeFromTheLevelsFile)
{
    // The levels file is created from the built-in presets, so its first line is 0,0,1, and the
    // box offers the six presets.
    EXPECT_EQ(readFile(QStringLiteral("config/levels")).split(QStringLiteral("\r\n")).first(),
              QStringLiteral("0,0,1"));
    EXPECT_EQ(ui().cbbLevels->count(), 6);
}

// ---- Issue

class IssueDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ivanov = addEmployee(QStringLiteral("Иванов Иван"));
        // UShow false hides this employee, so the operator list leaves them out.
        addEmployee(QStringLiteral("Скрытый"), 0, false);
        tool = addTool({5, 4, 0, 0, 0});
        openPage(CatalogPage::Sklad);
        dialog = std::make_unique<TfrmSkladVidacha>(*dm1, *Config, *CurrentUser);
        boxes = std::make_unique<IssueBoxes>(*dialog);
        dialog->show();
    }
    void TearDown() override
    {
        dialog.reset();
        DialogTest::TearDown();
    }
    IssueBoxes& ui() { return *boxes; }
    void choose(const QString& name) { ui().cbbOperator->setCurrentIndex(ui().cbbOperator->findText(name)); }

    int ivanov = 0;
    int tool = 0;
    std::unique_ptr<TfrmSkladVidacha> dialog;
    std::unique_ptr<IssueBoxes> boxes;
};

TEST_F(IssueDialogTest, AdjustmentRoundTrip)
{
    EXPECT_EQ(ui().cbbOperator->count(), 2); // the administrator and Иванов; hidden employees are not offered
    choose(QStringLiteral("Иванов Иван"));
    ui().edtKolvoVidat->setText(QStringLiteral("3"));
    // The padded work place is stored trimmed.
    ui().cbbWorkPlace->setEditText(QStringLiteral("  Станок 5 "));
    // 5 in stock with 4 new leaves 1 used tool, so issuing 3 takes 3-1=2 new ones. The first click
    // puts 2 in the new box, shows the message and writes nothing; the second click issues.
    ui().btnVidat->click();
    EXPECT_EQ(lastBox(),
              QStringLiteral("Количество нового инструмента к выдаче было откорректировано.\r\nПроверьте "
                             "новые значения и нажмите \"Выдать\" повторно."));
    EXPECT_EQ(ui().edtKolvoNewVidat->text(), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("tools_vidano")), 0);
    ui().btnVidat->click();
    EXPECT_FALSE(dialog->isVisible());
    // 5-3=2 total, 4-2=2 new, and 3 now in the workshop.
    EXPECT_EQ(quantities(tool), (ToolQuantities{2, 2, 3, 0, 0}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OperatorId || '/' || KladovshikId || '/' || WorkPlace || '/' || "
                                    "KolvoVidano FROM tools_vidano"))
                  .toString(),
              QStringLiteral("%1/%2/Станок 5/3").arg(ivanov).arg(CurrentUser->Id()));
}

TEST_F(IssueDialogTest, TheEmployeeIsCheckedFirstAndMustBeOneOfTheList)
{
    // 9 is more than the stock holds, but the employee check comes first. A typed name that is not
    // in the list is refused the same way, and only a listed name lets the quantity check run.
    ui().edtKolvoVidat->setText(QStringLiteral("9"));
    ui().btnVidat->click();
    EXPECT_EQ(lastBox(), QStringLiteral("Выберите сотрудника."));
    ui().cbbOperator->setEditText(QStringLiteral("Петров"));
    ui().btnVidat->click();
    EXPECT_EQ(lastBox(), QStringLiteral("Выберите сотрудника."));
    ui().cbbOperator->setEditText(QStringLiteral("Иванов Иван"));
    ui().btnVidat->click();
    EXPECT_EQ(lastBox(), QStringLiteral("Отсутствует запрашиваемое кол-во инструмента."));
}

TEST_F(IssueDialogTest, AFailingInsertRollsBackAndReports)
{
    // Every insert into tools_vidano now fails. The box joins the braced identifier, the failure
    // text and the driver message with CRLF. The stock row keeps its counts, and the identifier is
    // written to Err.log.
    failInsertsInto(QStringLiteral("tools_vidano"));
    choose(QStringLiteral("Иванов Иван"));
    ui().edtKolvoVidat->setText(QStringLiteral("1"));
    ui().edtKolvoNewVidat->setText(QStringLiteral("1"));
    ui().btnVidat->click();
    EXPECT_EQ(lastBox(), QStringLiteral("{5F137923-8209-4296-B8F4-42E4934CA403}\r\nНе удалось выполнить "
                                        "операцию.\r\ninjected failure"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(quantities(tool), (ToolQuantities{5, 4, 0, 0, 0}));
    EXPECT_TRUE(readFile(QStringLiteral("Err.log"))
                    .contains(QStringLiteral("{5F137923-8209-4296-B8F4-42E4934CA403}")));
}

// Another workstation issues the tools this dialog shows as in the store:
// the issue is refused with the missing-quantity message, nothing is
// written, and the page shows what is left.
TEST_F(IssueDialogTest, ToolsIssuedElsewhereMeanwhileAreRefused)
{
    TDbConnection elsewhere;
    elsewhere.open(path(QStringLiteral("kervala.mdb")), QString(), false);
    // Issues 4 tools, all 4 new, through a second connection to the same file, which leaves 1 in
    // stock with none new.
    ASSERT_TRUE(IssueTools(elsewhere, {tool, ivanov, 1, QString(), QString(), 4, 4}));
    elsewhere.close();
    choose(QStringLiteral("Иванов Иван"));
    ui().edtKolvoVidat->setText(QStringLiteral("2"));
    ui().edtKolvoNewVidat->setText(QStringLiteral("1"));
    ui().btnVidat->click();
    EXPECT_EQ(lastBox(), QStringLiteral("Отсутствует запрашиваемое кол-во инструмента."));
    // The dialog closes on this refusal, and it logs no error.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(quantities(tool), (ToolQuantities{1, 0, 4, 0, 0}));
    EXPECT_EQ(count(QStringLiteral("tools_vidano")), 1);
    EXPECT_EQ(dm1->fdqSkladByFilter.asInteger(QStringLiteral("Kolvo")), 1);
    EXPECT_FALSE(readFile(QStringLiteral("Err.log")).contains(QStringLiteral("{5F137923")));
}

TEST_F(IssueDialogTest, WorkPlacesAndPartsAreKeptInTheirFiles)
{
    QByteArray places;
    // Fills the work-place file with 101 entries, one more than the limit of 100 that the kept
    // list trims to.
    for (int i = 0; i < 101; ++i)
        places += QStringLiteral("Место %1\r\n").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
    writeFile(QStringLiteral("config/workplace"), places);
    dialog->reject();
    dialog->show();
    EXPECT_EQ(ui().cbbWorkPlace->count(), 101);
    ui().cbbWorkPlace->setEditText(QStringLiteral("Ячейка 7"));
    ui().cbbPartName->setEditText(QStringLiteral("X"));
    dialog->reject(); // closing without issuing keeps them too
    // Adding one place drops the top entry, "Место 000", to reach 100, then adds the new place.
    // 101 remain, sorted, so the new one comes last.
    const QStringList kept = LoadListFile(path(QStringLiteral("config/workplace")));
    EXPECT_EQ(kept.size(), 101);
    EXPECT_EQ(kept.first(), QStringLiteral("Место 001"));
    EXPECT_EQ(kept.last(), QStringLiteral("Ячейка 7"));
    EXPECT_EQ(LoadListFile(path(QStringLiteral("config/part"))), QStringList{QStringLiteral("X")});

    dialog->show();
    // Two characters are too few to be kept, and "x" matches the stored "X" without regard to
    // case, so neither file changes.
    ui().cbbWorkPlace->setEditText(QStringLiteral("AB")); // too short for the list
    ui().cbbPartName->setEditText(QStringLiteral("x"));   // already there
    dialog->reject();
    EXPECT_EQ(LoadListFile(path(QStringLiteral("config/workplace"))), kept);
    EXPECT_EQ(LoadListFile(path(QStringLiteral("config/part"))).size(), 1);
}

TEST_F(IssueDialogTest, EmployeeListsFollowTheNumberOfEmployees)
{
    // Renames an employee without changing the number of employees. The next showing reuses its
    // cached list, so the new name is missing until a third employee changes the count and the
    // list reloads.
    exec(QStringLiteral("UPDATE sotrudniki SET UFIO='Иванов Пётр' WHERE UserId=%1").arg(ivanov));
    dialog->reject();
    dialog->show();
    EXPECT_EQ(ui().cbbOperator->findText(QStringLiteral("Иванов Пётр")), -1); // same count: list reused
    addEmployee(QStringLiteral("Сидоров"), 2);
    dialog->reject();
    dialog->show();
    EXPECT_EQ(ui().cbbOperator->count(), 3);
    const int at = ui().cbbOperator->findText(QStringLiteral("Иванов Пётр"));
    ASSERT_GE(at, 0);
    // cbbOperatorId holds the UserId at the same index as the name in cbbOperator.
    EXPECT_EQ(ui().cbbOperatorId->itemText(at), QString::number(ivanov));
}

// After the employee count fails, "Выдать" must not act on the tool of the
// previous showing.
TEST_F(IssueDialogTest, AFailedShowingLeavesNoToolToIssue)
{
    dialog->reject();
    // With the table renamed, the employee count fails at the next showing. The showing then
    // reports a braced error, sets ToolId to 0 and empties the article box, so a later click
    // writes nothing.
    exec(QStringLiteral("ALTER TABLE sotrudniki RENAME TO sotrudniki_away"));
    dialog->show();
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("{1DA3FB53-D0D2-4D1B-8BD0-31B73177B388}")));
    EXPECT_EQ(dialog->ToolId(), 0);
    EXPECT_EQ(ui().edtArticle->text(), QString());
    ui().cbbOperator->setCurrentIndex(1);
    ui().edtKolvoVidat->setText(QStringLiteral("1"));
    ui().btnVidat->click();
    EXPECT_EQ(quantities(tool), (ToolQuantities{5, 4, 0, 0, 0}));
    EXPECT_EQ(count(QStringLiteral("tools_vidano")), 0);
}

TEST_F(IssueDialogTest, TypingFilterOnTheBoxes)
{
    ui().cbbPartName->setFocus();
    // The comma becomes a period, and №, the apostrophe and the slash are dropped.
    typeText(ui().cbbPartName, QStringLiteral("Вал,№2'/ a_b"));
    EXPECT_EQ(ui().cbbPartName->currentText(), QStringLiteral("Вал.2 a_b"));
}

// ---- Returns

class ReturnDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        employee = addEmployee(QStringLiteral("Иванов Иван"));
        tool = addTool({1, 0, 0, 0, 0});
        // 3 tools are issued to this employee, so the counts start at 1,0,3,0,0.
        row = addIssueRow(tool, 3, employee);
        openPage(CatalogPage::Vidano);
        dialog = std::make_unique<TfrmVidanoVozvrat>(*dm1, *Config, *CurrentUser);
        boxes = std::make_unique<IssuedReturnBoxes>(*dialog);
        dialog->show();
    }
    void TearDown() override
    {
        dialog.reset();
        DialogTest::TearDown();
    }
    IssuedReturnBoxes& ui() { return *boxes; }

    int employee = 0, tool = 0, row = 0;
    std::unique_ptr<TfrmVidanoVozvrat> dialog;
    std::unique_ptr<IssuedReturnBoxes> boxes;
};

TEST_F(ReturnDialogTest, TargetsChangeTheLayout)
{
    EXPECT_EQ(ui().edtOperator->text(), QStringLiteral("Иванов Иван"));
    EXPECT_EQ(ui().edtKolvoVidano->text(), QStringLiteral("3"));
    // 487 is the height for return to store. The regrinding target shrinks the dialog to 452,
    // hides the new-count box and clears it, and the scrap target shrinks the button from 62 to
    // 27.
    EXPECT_EQ(dialog->height(), 487);
    EXPECT_EQ(ui().btnVernut->height(), 62);
    ui().edtKolvoNewVernut->setText(QStringLiteral("2"));
    ui().rbVPeretochku->click();
    EXPECT_EQ(dialog->height(), 452);
    EXPECT_EQ(ui().btnVernut->text(), QStringLiteral("В переточку"));
    EXPECT_FALSE(ui().edtKolvoNewVernut->isVisible());
    EXPECT_EQ(ui().edtKolvoNewVernut->text(), QString());
    ui().rbSpisat->click();
    EXPECT_EQ(ui().btnVernut->text(), QStringLiteral("Списать"));
    EXPECT_EQ(ui().btnVernut->height(), 27);
    ui().edtKolvoVernut->setText(QStringLiteral("2"));
    // Scrapping 2 of the 3 issued moves the workshop count from 3 to 1 and the scrapped count from
    // 0 to 2. The scrap row records the issued employee as operator.
    ui().btnVernut->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(quantities(tool), (ToolQuantities{1, 0, 1, 0, 2}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OperatorId FROM tools_spisano")).toInt(), employee);
}

TEST_F(ReturnDialogTest, AFailingScrapInsertRollsBackWithTheMessageJoined)
{
    // In this dialog the driver message follows the text directly, with no CRLF between them,
    // unlike the issue dialog.
    failInsertsInto(QStringLiteral("tools_spisano"));
    ui().rbSpisat->click();
    ui().edtKolvoVernut->setText(QStringLiteral("3"));
    ui().btnVernut->click();
    EXPECT_EQ(lastBox(), QStringLiteral("{894580E4-8B65-46C0-B7FA-05CB487251B5}\r\nНе удалось выполнить "
                                        "операцию.injected failure"));
    EXPECT_EQ(quantities(tool), (ToolQuantities{1, 0, 3, 0, 0}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KolvoVidano FROM tools_vidano")).toInt(), 3);
    // After the rollback the issue row still holds 3, so 4 is refused as more than was issued.
    ui().edtKolvoVernut->setText(QStringLiteral("4"));
    ui().btnVernut->click();
    EXPECT_EQ(lastBox(), QStringLiteral("Больше чем выдано."));
}

TEST_F(DialogTest, RegrindingReturnScrapsWithTheFixedOperator)
{
    const int tool = addTool({1, 1, 0, 0, 0});
    // 3 tools are in regrinding, so the counts are 1,1,0,3,0 before any return.
    addRegrindingRow(tool, 3);
    openPage(CatalogPage::Peretochka);
    TfrmPeretochkaVozvrat dialog(*dm1, *Config, *CurrentUser);
    dialog.show();
    const RegroundReturnBoxes ui(dialog);
    EXPECT_EQ(ui.edtKolvoPeretochka->text(), QStringLiteral("3"));
    ui.edtKolvoVernut->setText(QStringLiteral("4"));
    ui.btnVernut->click();
    EXPECT_EQ(lastBox(), QStringLiteral("Больше чем переточено."));
    ui.rbSpisat->click();
    EXPECT_FALSE(ui.edtKolvo->isVisible());
    EXPECT_EQ(ui.btnVernut->text(), QStringLiteral("Списать"));
    ui.edtKolvoVernut->setText(QStringLiteral("1"));
    ui.btnVernut->click();
    EXPECT_FALSE(dialog.isVisible());
    // Scrapping 1 of the 3 in regrinding gives 2 in regrinding and 1 scrapped. The scrap row
    // stores operator 1 with the current user as storekeeper.
    EXPECT_EQ(quantities(tool), (ToolQuantities{1, 1, 0, 2, 1}));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT OperatorId || '/' || KladovshikId FROM tools_spisano")).toString(),
        QStringLiteral("1/%1").arg(CurrentUser->Id()));
}

TEST_F(DialogTest, DialogsOnAnEmptyPageReportAndClose)
{
    // The tool is never added, so the page has no current row and showing the dialog reports a
    // form initialisation error.
    openPage(CatalogPage::Sklad);
    TfrmSkladVidacha dialog(*dm1, *Config, *CurrentUser);
    dialog.show();
    EXPECT_EQ(lastBox(),
              QStringLiteral("{F883535C-0755-4ACB-B113-EE49D9F6C490}\r\nОшибка инициализации формы."));
    // The dialog closes only once queued events have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
}

// ---- The card's view, kept per dialog

TEST_F(DialogTest, EachDialogKeepsItsOwnCardView)
{
    const int tool = addTool({3, 0, 0, 0, 0});
    // D and L give the card text some content, and the issue and regrinding rows give the table
    // view some rows.
    exec(QStringLiteral("UPDATE tools_sklad SET D=10, L=72 WHERE ToolId=%1").arg(tool));
    addIssueRow(tool, 1);
    addRegrindingRow(tool, 1);
    openPage(CatalogPage::Sklad);
    TfrmSkladVidacha issue(*dm1, *Config, *CurrentUser);
    issue.show();
    const ToolCardBoxes issueCard(issue);
    EXPECT_FALSE(issueCard.mmoToolInfo->toPlainText().isEmpty());
    EXPECT_EQ(issueCard.edtMesto1Info->text(), QStringLiteral("A"));
    // Switching to table view is saved under the issue dialog's FSkladVidacha section. The other
    // sections keep their own values.
    issueCard.mniToolInfoViewTable->trigger();
    EXPECT_TRUE(issueCard.lstToolInfo->isVisible());
    EXPECT_GT(issueCard.lstToolInfo->topLevelItemCount(), 0);
    issue.reject();

    IniFile& ini = *Config->Ini();
    EXPECT_FALSE(ini.readBool(QStringLiteral("FSkladVidacha"), QStringLiteral("ToolInfoViewText"), true));
    openPage(CatalogPage::Vidano);
    TfrmVidanoVozvrat back(*dm1, *Config, *CurrentUser);
    back.show();
    EXPECT_TRUE(ToolCardBoxes(back).mmoToolInfo->isVisible());
    EXPECT_TRUE(ini.readBool(QStringLiteral("FVidanoVozvrat"), QStringLiteral("ToolInfoViewText"), false));
    openPage(CatalogPage::Peretochka);
    TfrmPeretochkaVozvrat reground(*dm1, *Config, *CurrentUser);
    // Writing the setting before show makes this dialog open in table view without touching the
    // other sections.
    ini.writeBool(QStringLiteral("FPeretochkaVozvrat"), QStringLiteral("ToolInfoViewText"), false);
    reground.show();
    EXPECT_TRUE(ToolCardBoxes(reground).lstToolInfo->isVisible());
    EXPECT_FALSE(ini.readBool(QStringLiteral("FSkladVidacha"), QStringLiteral("ToolInfoViewText"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("FVidanoVozvrat"), QStringLiteral("ToolInfoViewText"), false));

    openPage(CatalogPage::Sklad);
    issue.show(); // the next showing applies the stored view
    EXPECT_TRUE(issueCard.lstToolInfo->isVisible());
}

} // namespace

namespace
{

// ---- Bad input in every quantity box

struct BoxCase {
    const char* dialog;
    const char* box;
};

class QuantityBoxTest : public DialogTest, public ::testing::WithParamInterface<BoxCase>
{
protected:
    // Maps the parameter's dialog name to a new dialog. Any other name, "regrinding" included,
    // builds the regrinding return dialog.
    std::unique_ptr<QDialog> makeDialog(const QString& name)
    {
        if (name == QLatin1String("receipt"))
            return std::make_unique<TfrmSkladPostuplenie>(*dm1, *Config);
        if (name == QLatin1String("issue"))
            return std::make_unique<TfrmSkladVidacha>(*dm1, *Config, *CurrentUser);
        if (name == QLatin1String("return"))
            return std::make_unique<TfrmVidanoVozvrat>(*dm1, *Config, *CurrentUser);
        return std::make_unique<TfrmPeretochkaVozvrat>(*dm1, *Config, *CurrentUser);
    }
};

TEST_P(QuantityBoxTest, RefusesOrReadsBadInputAsNothing)
{
    const BoxCase& c = GetParam();
    const int tool = addTool({5, 5, 0, 0, 0});
    addIssueRow(tool, 2, addEmployee(QStringLiteral("Иванов")));
    addRegrindingRow(tool, 2);
    const QString kind = QLatin1String(c.dialog);
    // Each dialog opens on the page it reads its tool from.
    openPage(kind == QLatin1String("return")       ? CatalogPage::Vidano
             : kind == QLatin1String("regrinding") ? CatalogPage::Peretochka
                                                   : CatalogPage::Sklad);
    const std::unique_ptr<QDialog> dialog = makeDialog(kind);
    dialog->show();
    // The issue dialog checks the employee first, so one is chosen to let its quantity checks be
    // reached.
    if (auto* issue = dynamic_cast<TfrmSkladVidacha*>(dialog.get())) {
        const IssueBoxes boxes(*issue);
        boxes.cbbOperator->setCurrentIndex(boxes.cbbOperator->findText(QStringLiteral("Иванов")));
    }
    auto* box = dialog->findChild<QLineEdit*>(QLatin1String(c.box));
    ASSERT_TRUE(box);
    // A paste keeps at most three leading ASCII digits, so "1234" becomes "123". Any paste with
    // another character, such as a letter, sign, quote, Arabic-Indic digit or leading space,
    // leaves the box empty.
    const std::pair<const char*, const char*> pastes[] = {{"abc", ""}, {"-5", ""}, {"1234", "123"},
                                                          {"7'", ""},  {"٣", ""},  {" 4", ""}};
    for (const auto& [pasted, kept] : pastes) {
        paste(box, QString::fromUtf8(pasted));
        EXPECT_EQ(box->text(), QString::fromUtf8(kept)) << pasted;
    }
    // Text put in by other means than typing still never reaches the database.
    const ToolQuantities before = quantities(tool);
    // setText skips the paste filter. "+3" and "1.5" read as no quantity, as the empty text does,
    // so each click changes no count and the dialog stays open.
    for (const char* text : {"", "abc", "-5", "+3", "1.5"}) {
        box->setText(QString::fromUtf8(text));
        // findChild gives the first QPushButton found under the dialog.
        QPushButton* button = dialog->findChild<QPushButton*>();
        button->click();
        EXPECT_EQ(quantities(tool), before) << text;
        EXPECT_TRUE(dialog->isVisible()) << text;
    }
}

// The name generator joins the dialog and box names, for example receipt_edtKolvoAdd.
INSTANTIATE_TEST_SUITE_P(
    Boxes, QuantityBoxTest,
    ::testing::Values(BoxCase{"receipt", "edtKolvoAdd"}, BoxCase{"receipt", "edtKolvoNewAdd"},
                      BoxCase{"receipt", "edtKolvoVCehuSet"}, BoxCase{"receipt", "edtKolvoVPeretochkeSet"},
                      BoxCase{"receipt", "edtKolvoVSpisanoSet"}, BoxCase{"issue", "edtKolvoVidat"},
                      BoxCase{"issue", "edtKolvoNewVidat"}, BoxCase{"return", "edtKolvoVernut"},
                      BoxCase{"return", "edtKolvoNewVernut"}, BoxCase{"regrinding", "edtKolvoVernut"}),
    [](const auto& info) { return std::string(info.param.dialog) + "_" + info.param.box; });

} // namespace
