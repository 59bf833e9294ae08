/*
 * Tests for the field-list and filter-list parsers and for InitConfig, which fills Config's
 * per-type lookup tables from the tools_tip table. MergeFieldLists is checked on a table of cases
 * through a parameterised suite. The InitConfig tests first build a database with createDatabase
 * and createProgramObjects, then open it on dm1 before calling InitConfig. They check the filled
 * tables, the ini file and the dialog shown when the table is missing.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/FieldLists.h"
#include "data/ToolTypes.h"

namespace
{

// One parameterised case: the field lists given to MergeFieldLists, and the single merged text it
// must return.
struct MergeCase {
    QStringList lists;
    QString cleaned;
};

class MergeFieldListsTest : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(MergeFieldListsTest, Cleans)
{
    EXPECT_EQ(MergeFieldLists(GetParam().lists), GetParam().cleaned);
}

// Each case traced: a name seen again is dropped, even in other letter case ("d=x,D=y" keeps
// "d=x"). Blanks around name and caption are trimmed, and the result comes back quoted. Entries
// with no caption ("L", "Comment=") are dropped. Quoted captions holding commas or doubled quotes
// pass through unchanged. Across several lists, order is kept and the first occurrence wins. Empty
// input gives empty output.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeFieldListsTest,
    ::testing::Values(MergeCase{{"D=Диаметр,D=Другое"}, "D=Диаметр"}, MergeCase{{"d=x,D=y"}, "d=x"},
                      MergeCase{{" FL = Длина режущая ,L"}, "\"FL=Длина режущая\""},
                      MergeCase{{"Comment=,Article=Артикул"}, "Article=Артикул"},
                      MergeCase{{"\"RL=Длина, занижения\",L=Длина"}, "\"RL=Длина, занижения\",L=Длина"},
                      MergeCase{{"\"A=say \"\"hi\"\"\""}, "\"A=say \"\"hi\"\"\""},
                      MergeCase{{"DateOper=Дата,OperFIO=Оператор", "Article=Артикул,DateOper=Когда"},
                                "DateOper=Дата,OperFIO=Оператор,Article=Артикул"},
                      MergeCase{{""}, ""}));

TEST(FieldListsTest, MovementPagesPutTheExtrasFirst)
{
    // MovementExtras(0) comes first, so its five entries lead, and the later "DateOper=Когда" is
    // dropped as a duplicate of its "DateOper=Дата".
    const QString merged =
        MergeFieldLists({MovementExtras(0), QStringLiteral("Article=Артикул,DateOper=Когда")});
    QStringList names;
    for (const auto& [name, caption] : ParseFieldList(merged))
        names << name + QLatin1Char('=') + caption;
    EXPECT_EQ(names, (QStringList{"DateOper=Дата", "OperFIO=Оператор", "KolvoVidano=Кол-во",
                                  "KolvoPeretochka=Кол-во", "KolvoSpisano=Кол-во", "Article=Артикул"}));
}

TEST(FieldListsTest, FilterNamesSplitAtCommasAndBlanks)
{
    // Commas, spaces, tabs and CR/LF all separate names, and the empty pieces from ",," and the
    // trailing blank are dropped.
    EXPECT_EQ(ParseFilterList(QStringLiteral("D FL,L\tRL\r\nZ,, ")),
              (QStringList{"D", "FL", "L", "RL", "Z"}));
    EXPECT_TRUE(ParseFilterList(QString()).isEmpty());
}

class InitConfigTest : public ProgramFolderTest
{
};

TEST_F(InitConfigTest, LoadsTheTypeListsAndTwoLoginsDoNotDuplicate)
{
    createDatabase();
    createProgramObjects();
    dm1->fdCon1.open(path(QStringLiteral("kervala.mdb")), QString(), false);
    // Blanking both the name and the field list of type 5 checks how InitConfig treats a type with
    // empty texts.
    dm1->fdc1.setSql(QStringLiteral("UPDATE tools_tip SET FieldsInInfo='', Tip='' WHERE TipId=5"));
    dm1->fdc1.execSql();

    // Called twice, as on a second login: the tables must be rebuilt rather than appended to
    // (still 49 entries), and the ini key must be written only once.
    InitConfig(*Config, *dm1);
    InitConfig(*Config, *dm1);

    // There are 49 item indexes but only 48 TipByTipId entries, because type 5 now has an empty
    // name; a TipId that is absent ("999") reads back as an empty string.
    EXPECT_EQ(Config->TipByItemIndex.size(), 49);
    EXPECT_EQ(Config->TipByItemIndex[1], QStringLiteral("Концевая фреза"));
    EXPECT_EQ(Config->TipIdByItemIndex[48], QStringLiteral("48"));
    EXPECT_EQ(Config->ItemIndexByTipId.value(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(Config->TipByTipId.count(), 48); // the type with an empty name has no entry
    EXPECT_FALSE(Config->FieldsInInfoByTipId.contains(QStringLiteral("5")));
    EXPECT_EQ(Config->FieldsInInfoByTipId.value(QStringLiteral("999")), QString());
    EXPECT_TRUE(
        Config->VidanoInTableByItemIndex[1].startsWith(QStringLiteral("DateOper=Дата,OperFIO=Оператор")));
    EXPECT_TRUE(
        Config->ZakupkaInTableByItemIndex[1].startsWith(QStringLiteral("Article=Артикул,Tip=Тип,Kolvo=")));
    EXPECT_EQ(Config->DaysMoveToolInArhiv(), 365);
    EXPECT_EQ(readFile(QStringLiteral("config/config.ini")).count(QStringLiteral("DaysMoveToolInArhiv=365")),
              1);
}

TEST_F(InitConfigTest, MissingTableIsReportedAndLeavesEmptyLists)
{
    createDatabase();
    createProgramObjects();
    dm1->fdCon1.open(path(QStringLiteral("kervala.mdb")), QString(), false);
    // With tools_tip gone, InitConfig must show exactly one message box, with that identifier as
    // its text, and leave the lists empty instead of failing.
    dm1->fdc1.setSql(QStringLiteral("DROP TABLE tools_tip"));
    dm1->fdc1.execSql();
    InitConfig(*Config, *dm1);
    EXPECT_TRUE(Config->TipByItemIndex.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("{EF67CA6D-31E8-4820-BB6A-761A422B2E19}")});
}

} // namespace
