/*
 * Tests for the first-install database that createDatabase builds: its integrity, the ADMIN
 * employee, the single service row and the 49 tool types. They also check the demo data made when
 * createDatabase is given a tool count, and how CreateDatabaseFile refuses an existing or
 * unwritable path. Every query goes through the shared dm1->fdq1, reached by the open helper after
 * openDatabase has connected.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/DefaultToolTypes.h"
#include "data/FieldLists.h"
#include "data/TUser.h"

#include <QDir>
#include <QSet>

namespace
{

class FirstInstallTest : public ProgramFolderTest
{
protected:
    // Runs sql on the shared fdq1 and returns that same query. The next call therefore replaces
    // what an earlier returned reference reads, so each result is checked before the next open.
    TDbQuery& open(const QString& sql)
    {
        dm1->fdq1.setSql(sql);
        dm1->fdq1.open();
        return dm1->fdq1;
    }
    void openDatabase()
    {
        createProgramObjects();
        // The file is opened with an empty password and false as the third argument.
        dm1->fdCon1.open(path(QStringLiteral("kervala.mdb")), QString(), false);
    }
};

TEST_F(FirstInstallTest, NewDatabaseHoldsTypesAdministratorAndServiceRow)
{
    createDatabase();
    openDatabase();
    EXPECT_EQ(open(QStringLiteral("PRAGMA integrity_check")).asString(QStringLiteral("integrity_check")),
              QStringLiteral("ok"));

    TDbQuery& admin = open(QStringLiteral("SELECT * FROM sotrudniki WHERE ULogin='ADMIN'"));
    ASSERT_EQ(admin.recordCount(), 1);
    EXPECT_EQ(admin.asString(QStringLiteral("UPasswordMD5")),
              QStringLiteral("21232f297a57a5a743894a0e4a801fc3"));
    // The stored digest must also equal what PasswordDigest makes from the name with blanks around
    // it.
    EXPECT_EQ(admin.asString(QStringLiteral("UPasswordMD5")), PasswordDigest(QStringLiteral(" admin ")));
    EXPECT_EQ(admin.asInteger(QStringLiteral("UStatusId")), 1);
    EXPECT_TRUE(admin.asBoolean(QStringLiteral("UShow")));

    TDbQuery& service = open(QStringLiteral("SELECT * FROM service"));
    ASSERT_EQ(service.recordCount(), 1);
    EXPECT_EQ(service.asString(QStringLiteral("KeyId")), QStringLiteral("DateMoveToolsInArhiv"));
    EXPECT_TRUE(service.isNull(QStringLiteral("TDateTime")));

    TDbQuery& types = open(QStringLiteral("SELECT * FROM tools_tip ORDER BY IndexSort"));
    ASSERT_EQ(types.recordCount(), 49);
    QSet<QString> buttons;
    // i counts rows in IndexSort order, so ImgIndex must run 0, 1, … 48 with no gaps.
    for (int i = 0; !types.eof(); ++i, types.next()) {
        EXPECT_EQ(types.asInteger(QStringLiteral("ImgIndex")), i);
        // Every type's FieldsInInfo must still give a non-empty list after merging, so no type
        // ends with no info fields.
        EXPECT_FALSE(MergeFieldLists({types.asString(QStringLiteral("FieldsInInfo"))}).isEmpty()) << i;
        // Each filter name of each type must be one of this fixed set of known field names.
        for (const QString& filter : ParseFilterList(types.asString(QStringLiteral("Filters"))))
            EXPECT_TRUE(
                QStringLiteral("D FL RL L R1 ND Dm PA Rezba P Z Storona RLN UVPlane RRH RRW RRD RRL PlnF "
                               "PlnSL PlnZU PlnL PlnT PlnR SOJ RROtDo CDel MehCif Alloy ISO Plastin Primen "
                               "Comment Mesto")
                    .split(QLatin1Char(' '))
                    .contains(filter))
                << filter.toStdString();
        // Row 0 is left out; the other 48 types must each have a different FastBtn, so the set
        // reaches 48.
        if (i > 0)
            buttons << types.asString(QStringLiteral("FastBtn"));
    }
    EXPECT_EQ(buttons.size(), 48);
}

TEST_F(FirstInstallTest, DemoDataKeepsTheQuantityRules)
{
    // With 400 demo tools the database also gets demo employees, 13 in all with ADMIN.
    createDatabase(400);
    openDatabase();
    EXPECT_EQ(
        open(QStringLiteral("SELECT COUNT(ToolId) AS Cnt FROM tools_sklad")).asInteger(QStringLiteral("Cnt")),
        400);
    EXPECT_EQ(
        open(QStringLiteral("SELECT COUNT(UserId) AS Cnt FROM sotrudniki")).asInteger(QStringLiteral("Cnt")),
        13);
    // Counts tools that break the quantity rules: KolvoNew above Kolvo, or KolvoVCehu differing
    // from the sum issued in tools_vidano (0 when none). There must be none.
    EXPECT_EQ(open(QStringLiteral(
                       "SELECT COUNT(ToolId) AS Cnt FROM tools_sklad WHERE KolvoNew>Kolvo OR KolvoVCehu<>"
                       "(SELECT COALESCE(SUM(KolvoVidano),0) FROM tools_vidano WHERE tools_vidano.ToolId="
                       "tools_sklad.ToolId)"))
                  .asInteger(QStringLiteral("Cnt")),
              0);
    EXPECT_GT(open(QStringLiteral("SELECT COUNT(ToolId) AS Cnt FROM tools_sklad WHERE KolvoGreen>0"))
                  .asInteger(QStringLiteral("Cnt")),
              0);
}

TEST_F(FirstInstallTest, NeverOverwritesAndReportsUnwritablePlaces)
{
    // A file already in place must be reported as existing and left untouched.
    writeFile(QStringLiteral("kervala.mdb"), "precious");
    EXPECT_TRUE(
        CreateDatabaseFile(path(QStringLiteral("kervala.mdb"))).contains(QStringLiteral("already exists")));
    EXPECT_EQ(readFile(QStringLiteral("kervala.mdb")), QStringLiteral("precious"));
    // A path whose folder does not exist gives a non-empty error text, and neither call leaves any
    // other file in the folder.
    EXPECT_FALSE(CreateDatabaseFile(path(QStringLiteral("no/such/folder/kervala.mdb"))).isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kervala.mdb")});
}

} // namespace
