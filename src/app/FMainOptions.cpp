// Loading and saving the main window's options (menu choices kept in
// config.ini between runs).
#include "app/FMain.h"

#include "ui_FMain.h"

#include "catalogue/ClearControl.h"
#include "catalogue/FilterPanel.h"
#include "core/ListFiles.h"
#include "core/LogError.h"
#include "core/NamedChild.h"
#include "core/TConfig.h"
#include "staff/EmployeesPage.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>

namespace
{

const QString kSettings = QStringLiteral("Settings");
const QString kUserInfoWidth = QStringLiteral("UserInfoWidth");

// Pairs a key of the Settings section with the menu item whose checked state it stores.
struct KeyedItem {
    const char* key;
    QAction* item;
};

// Radio items: only keys that read true check their item, so the last true
// key decides and with none true the choice stays as it was.
void loadRadioGroup(const IniFile& ini, std::initializer_list<std::pair<KeyedItem, bool>> items)
{
    // For example, with ArticleSplit1 absent and ArticleSplit3 stored true, Split1 is checked by
    // its default and then Split3 is checked. In an exclusive group, Split3 stays checked.
    for (const auto& [keyed, def] : items)
        if (ini.readBool(kSettings, QLatin1String(keyed.key), def))
            keyed.item->setChecked(true);
}

// A checked item writes true, an unchecked one deletes its key.
void saveCheckedOrDelete(IniFile& ini, std::initializer_list<KeyedItem> items)
{
    // Deleting instead of writing false lets the next load fall back to the defaults, which
    // loadRadioGroup needs: only the single true key overrides the default item.
    for (const KeyedItem& keyed : items) {
        if (keyed.item->isChecked())
            ini.writeBool(kSettings, QLatin1String(keyed.key), true);
        else
            ini.deleteKey(kSettings, QLatin1String(keyed.key));
    }
}

// The filter panel owns its menu items and boxes; the options reach them by name.
template <class T = QAction> T* named(const QWidget* window, const char* name)
{
    return NamedChild<T>(*window, name);
}

} // namespace

// The whole load is inside one try. An exception at any step is logged, and FOptionsLoaded stays
// false, so closing will not overwrite the stored options with a half-loaded state.
void TfrmMain::LoadMainOptions()
{
    try {
        IniFile& ini = *FConfig.Ini();
        loadRadioGroup(ini, {{{"ArticleSplit1", named(this, "mniArticleSplit1")}, true},
                             {{"ArticleSplit2", named(this, "mniArticleSplit2")}, false},
                             {{"ArticleSplit3", named(this, "mniArticleSplit3")}, false}});
        loadRadioGroup(ini, {{{"ArticleHistori2000", named(this, "mniArticleHistori2000")}, true},
                             {{"ArticleHistori500", named(this, "mniArticleHistori500")}, false},
                             {{"ArticleHistori100", named(this, "mniArticleHistori100")}, false},
                             {{"ArticleHistori20", named(this, "mniArticleHistori20")}, false}});

        named(this, "mniArticleHistori")
            ->setChecked(ini.readBool(kSettings, QStringLiteral("ArticleHistori"), true));
        // Article history is read from its own file, not from the ini.
        FFilter->LoadArticleHistory(FConfig.ArticleFileName());

        // These defaults are written only when the key is absent, so an existing choice is never
        // replaced.
        if (!ini.valueExists(kSettings, QStringLiteral("ClearArticleFastBtnPress")))
            ini.writeBool(kSettings, QStringLiteral("ClearArticleFastBtnPress"), true);
        if (!ini.valueExists(kSettings, QStringLiteral("ClearArticleTipChange")))
            ini.writeBool(kSettings, QStringLiteral("ClearArticleTipChange"), false);

        // Each true key also lays out the quantity rows of the tool
        // information at once; that panel follows the checked item.
        loadRadioGroup(ini, {{{"KolvoVSpisano", ui->mniKolvoVSpisano}, true},
                             {{"KolvoVPeretochke", ui->mniKolvoVPeretochke}, false},
                             {{"KolvoVCehu", ui->mniKolvoVCehu}, false},
                             {{"KolvoNew", ui->mniKolvoNew}, false}});

        // When the count-above-zero box loads as checked, the archive box is cleared.
        ClearControl(named<QCheckBox>(this, "chkKolvoBolshe0"),
                     ini.readBool(kSettings, QStringLiteral("KolvoBolshe0"), false));
        if (named<QCheckBox>(this, "chkKolvoBolshe0")->isChecked())
            ClearControl(named<QCheckBox>(this, "chkArhiv"), false);

        ui->mniSerchProScan->setChecked(ini.readBool(kSettings, QStringLiteral("SerchProScan"), false));
        ui->mniSerchMobScan->setChecked(ini.readBool(kSettings, QStringLiteral("SerchMobScan"), false));
        ui->mniSerchWebScan->setChecked(ini.readBool(kSettings, QStringLiteral("SerchWebScan"), false));
        // The web scan button's visibility follows the stored menu choice.
        named<QWidget>(this, "btnSerchWebScan")->setVisible(ui->mniSerchWebScan->isChecked());
        ui->mniSerchWebScanAutoOff->setChecked(
            ini.readBool(kSettings, QStringLiteral("SerchWebScanAutoOff"), true));

        // Calling the click handlers applies the view to the panels and writes the same key back,
        // so the ini and the display agree.
        if (ini.readBool(kSettings, QStringLiteral("ToolInfoViewText"), true))
            mniToolInfoViewTextClick();
        else
            mniToolInfoViewTableClick();
        if (ini.readBool(kSettings, QStringLiteral("UserInfoViewText"), true))
            mniUserInfoViewTextClick();
        else
            mniUserInfoViewTableClick();

        // Falls back to the page's default width when no width is stored.
        employees().SetInfoPanelWidth(
            ini.readInteger(kSettings, kUserInfoWidth, TEmployeesPage::kDefaultInfoPanelWidth));

        const QString qr = QStringLiteral("QRBarCode");
        // Barcode settings live in their own section; each missing key gets its default (for
        // example, BarCodeHeight becomes 100), and existing keys are left as they are.
        const std::pair<const char*, int> missingDefaults[] = {
            {"SaveBarCode", 1}, {"SaveBarCodeText", 1}, {"BarCodeTextArticle", 1},
            {"QRBarPrefix", 0}, {"BarCodeHeight", 100}, {"BarCodeScale", 2},
        };
        for (const auto& [key, value] : missingDefaults)
            if (!ini.valueExists(qr, QLatin1String(key)))
                ini.writeInteger(qr, QLatin1String(key), value);
        // Set last, so any exception above leaves it false.
        FOptionsLoaded = true;
    } catch (...) {
        LogError(QStringLiteral("{5CF7CF01-FF50-4FED-A449-ACE1D1804CA9}"), false);
    }
}

// Exceptions are logged, and whatever was written before the failure stays in the ini.
void TfrmMain::SaveMainOptions()
{
    try {
        IniFile& ini = *FConfig.Ini();
        saveCheckedOrDelete(ini, {{"ArticleSplit1", named(this, "mniArticleSplit1")},
                                  {"ArticleSplit2", named(this, "mniArticleSplit2")},
                                  {"ArticleSplit3", named(this, "mniArticleSplit3")},
                                  {"ArticleHistori20", named(this, "mniArticleHistori20")},
                                  {"ArticleHistori100", named(this, "mniArticleHistori100")},
                                  {"ArticleHistori500", named(this, "mniArticleHistori500")},
                                  {"ArticleHistori2000", named(this, "mniArticleHistori2000")}});
        ini.writeBool(kSettings, QStringLiteral("ArticleHistori"),
                      named(this, "mniArticleHistori")->isChecked());
        // Article history goes back to its own file, like the load.
        FFilter->SaveArticleHistory(FConfig.ArticleFileName());
        saveCheckedOrDelete(ini, {{"KolvoNew", ui->mniKolvoNew},
                                  {"KolvoVCehu", ui->mniKolvoVCehu},
                                  {"KolvoVPeretochke", ui->mniKolvoVPeretochke},
                                  {"KolvoVSpisano", ui->mniKolvoVSpisano}});
        ini.writeBool(kSettings, QStringLiteral("KolvoBolshe0"),
                      named<QCheckBox>(this, "chkKolvoBolshe0")->isChecked());
        ini.writeBool(kSettings, QStringLiteral("SerchProScan"), ui->mniSerchProScan->isChecked());
        ini.writeBool(kSettings, QStringLiteral("SerchMobScan"), ui->mniSerchMobScan->isChecked());
        ini.writeBool(kSettings, QStringLiteral("SerchWebScan"), ui->mniSerchWebScan->isChecked());
        ini.writeBool(kSettings, QStringLiteral("SerchWebScanAutoOff"),
                      ui->mniSerchWebScanAutoOff->isChecked());
        // Only a positive width is stored; zero or a negative value keeps the width already in the
        // ini.
        if (const int width = employees().InfoPanelWidth(); width > 0)
            ini.writeInteger(kSettings, kUserInfoWidth, width);
    } catch (...) {
        LogError(QStringLiteral("{86BD5ABF-9430-44D9-9998-42225487D563}"), false);
    }
}
