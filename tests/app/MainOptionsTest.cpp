/*
 * Checks how the main window loads its options from config.ini into menu actions and boxes, and
 * saves them back. It covers defaults on a fresh file, radio groups stored as one true key with
 * the others deleted, reload in a second window, closing before any load, and the employees
 * splitter width kept across windows. LoadMainOptions is called by hand, as after a login, and
 * close saves only once options were loaded.
 */
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "core/ListFiles.h"
#include "staff/EmployeesPage.h"

#include <QDir>
#include <QSplitter>

namespace
{

class MainOptionsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        makeWindow();
        dialogs.boxes.clear();
    }
    // settings reads the raw file so exact text such as =0 can be checked. has tests whether a key
    // is present, and flag reads a key with false as the default.
    QString settings() const { return readFile(QStringLiteral("config/config.ini")); }
    bool has(const char* key) { return ini().valueExists(QStringLiteral("Settings"), QLatin1String(key)); }
    bool flag(const char* key)
    {
        return ini().readBool(QStringLiteral("Settings"), QLatin1String(key), false);
    }
};

TEST_F(MainOptionsTest, FreshFileGetsDefaultsAndTheBarCodeKeys)
{
    window->LoadMainOptions();
    EXPECT_TRUE(named<QAction>("mniArticleSplit1")->isChecked());
    EXPECT_TRUE(named<QAction>("mniArticleHistori2000")->isChecked());
    EXPECT_TRUE(named<QAction>("mniArticleHistori")->isChecked());
    EXPECT_TRUE(ui().mniKolvoVSpisano->isChecked());
    EXPECT_TRUE(ui().mniSerchWebScanAutoOff->isChecked());
    EXPECT_FALSE(ui().mniSerchWebScan->isChecked());
    EXPECT_TRUE(named<QToolButton>("btnSerchWebScan")->isHidden());
    EXPECT_TRUE(flag("ClearArticleFastBtnPress"));
    EXPECT_TRUE(has("ClearArticleTipChange"));
    EXPECT_TRUE(flag("ToolInfoViewText"));
    EXPECT_EQ(ini().readInteger(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeHeight"), 0), 100);
    EXPECT_EQ(ini().readInteger(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeScale"), 0), 2);
    // readBool returning false despite a true default shows the prefix key was written as false.
    EXPECT_FALSE(ini().readBool(QStringLiteral("QRBarCode"), QStringLiteral("QRBarPrefix"), true));
}

TEST_F(MainOptionsTest, RadioChoicesRoundTripAndUncheckedKeysAreDeleted)
{
    window->LoadMainOptions();
    named<QAction>("mniArticleSplit2")->setChecked(true);
    named<QAction>("mniArticleHistori100")->setChecked(true);
    ui().mniKolvoVCehu->setChecked(true);
    ui().mniSerchWebScanAutoOff->setChecked(false);
    ui().mniSerchMobScan->setChecked(true);
    named<QCheckBox>("chkKolvoBolshe0")->setChecked(true);
    named<QComboBox>("cbbArticle")->addItems({QStringLiteral("GM-12"), QStringLiteral("Фреза 10")});
    // Saving writes the checked action of each radio group as true and removes the group's other
    // keys. SerchWebScanAutoOff, though unchecked, is written as 0 rather than removed.
    window->SaveMainOptions();

    EXPECT_TRUE(flag("ArticleSplit2"));
    EXPECT_FALSE(has("ArticleSplit1"));
    EXPECT_FALSE(has("ArticleHistori2000"));
    EXPECT_TRUE(flag("KolvoVCehu"));
    EXPECT_FALSE(has("KolvoVSpisano"));
    EXPECT_TRUE(settings().contains(QStringLiteral("SerchWebScanAutoOff=0")));
    EXPECT_TRUE(flag("SerchMobScan"));
    // The article history is saved to its own list file.
    EXPECT_EQ(LoadListFile(Config->ArticleFileName()), (QStringList{"GM-12", "Фреза 10"}));

    // A second window, as at the next start and login.
    window.reset();
    makeWindow();
    window->LoadMainOptions();
    EXPECT_TRUE(named<QAction>("mniArticleSplit2")->isChecked());
    EXPECT_TRUE(named<QAction>("mniArticleHistori100")->isChecked());
    EXPECT_TRUE(ui().mniKolvoVCehu->isChecked());
    EXPECT_FALSE(ui().mniSerchWebScanAutoOff->isChecked());
    EXPECT_TRUE(ui().mniSerchMobScan->isChecked());
    EXPECT_TRUE(named<QCheckBox>("chkKolvoBolshe0")->isChecked());
    EXPECT_EQ(named<QComboBox>("cbbArticle")->count(), 2);
}

TEST_F(MainOptionsTest, LastTrueKeyOfARadioGroupDecidesAndNoneTrueKeepsTheChoice)
{
    // Two keys in one group are true, and the later one, ArticleSplit3, wins. The history group
    // has only a false key, so 500, chosen before the load, stays.
    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("ArticleSplit1"), true);
    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("ArticleSplit3"), true);
    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("ArticleHistori2000"), false);
    named<QAction>("mniArticleHistori500")->setChecked(true);
    window->LoadMainOptions();
    EXPECT_TRUE(named<QAction>("mniArticleSplit3")->isChecked());
    EXPECT_TRUE(named<QAction>("mniArticleHistori500")->isChecked());
}

TEST_F(MainOptionsTest, HistoryOffClearsTheArticleBoxAndKolvoBolshe0UnchecksArchive)
{
    SaveListFile(Config->ArticleFileName(), {QStringLiteral("A-1")});
    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("ArticleHistori"), false);
    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("KolvoBolshe0"), true);
    named<QComboBox>("cbbArticle")->addItem(QStringLiteral("old"));
    named<QCheckBox>("chkArhiv")->setChecked(true);
    // The box is emptied even though the list file holds an entry, because history is off.
    // KolvoBolshe0 being true unchecks the archive box.
    window->LoadMainOptions();
    EXPECT_EQ(named<QComboBox>("cbbArticle")->count(), 0);
    EXPECT_FALSE(named<QCheckBox>("chkArhiv")->isChecked());
}

TEST_F(MainOptionsTest, ClosingBeforeAnyLoginKeepsTheStoredOptions)
{
    ini().writeBool(QStringLiteral("Settings"), QStringLiteral("SerchProScan"), true);
    const QString before = settings();
    // Closing before LoadMainOptions saves nothing, and the file stays byte for byte the same.
    // After a load, closing saves and keeps the stored SerchProScan.
    window->close();
    EXPECT_EQ(settings(), before);
    window->LoadMainOptions();
    window->close();
    EXPECT_TRUE(flag("SerchProScan"));
    EXPECT_TRUE(has("ArticleHistori"));
}

TEST_F(MainOptionsTest, TheEmployeesDetailsWidthOpensWideAndIsKept)
{
    window->resize(1800, 900);
    ui().pnlMain->show(); // as after a login
    window->show();
    ui().pgcMain->setCurrentWidget(ui().tsUsers);
    auto* splitter = window->findChild<QSplitter*>(QStringLiteral("splUser"));
    ASSERT_NE(splitter, nullptr);
    // With no stored width, the details side of splUser opens at kDefaultInfoPanelWidth after
    // layout.
    window->LoadMainOptions();
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes().value(1), TEmployeesPage::kDefaultInfoPanelWidth);

    splitter->setSizes({splitter->width() - 400, 400}); // as a drag of the splitter leaves it
    // Closing stores the details width as UserInfoWidth.
    window->close();
    EXPECT_EQ(ini().readInteger(QStringLiteral("Settings"), QStringLiteral("UserInfoWidth"), 0),
              splitter->sizes().value(1));

    // The window, the data module and the config are all recreated, as at the next start; Config
    // is set to null after its delete.
    window.reset();
    delete dm1;
    delete Config;
    Config = nullptr;
    makeWindow();
    window->resize(1800, 900);
    ui().pnlMain->show(); // as after a login
    window->show();
    ui().pgcMain->setCurrentWidget(ui().tsUsers);
    window->LoadMainOptions();
    QCoreApplication::processEvents();
    // Layout may shift the restored width by a pixel or two, hence the tolerance of 2.
    EXPECT_NEAR(window->findChild<QSplitter*>(QStringLiteral("splUser"))->sizes().value(1), 400, 2);
}

} // namespace
