/*
 * Checks the main window as built at start. It covers what the window reports with and without a
 * database, the captions and order of its menus, pages and popups, and its fast tool-type buttons
 * and how filling the tool types rebinds them. It also covers the type pictures, the connection
 * panel opened from the status bar and the about box. Each test prepares the folder or database,
 * builds the window through the fixture's makeWindow, then reads controls by object name. Message
 * boxes land in the fixture's dialogs record instead of on screen, so their kind and text can be
 * compared.
 */
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "app/FastButtons.h"
#include "catalogue/ToolTypeImages.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace
{

// Turns a widget's actions into their captions, writing each separator as "-", so a whole menu
// with its separators compares as one string list.
QStringList captions(const QList<QAction*>& actions)
{
    QStringList list;
    for (const QAction* a : actions)
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

// With no database file, start writes config.ini beginning with the Settings section and
// Language=0. It reports the missing database in exactly one box whose text opens with a fixed
// tag, leaves both status panels blank and keeps the working area hidden.
TEST_F(MainWindowTest, StartInAnEmptyFolderReportsTheMissingDatabaseAndWritesLanguage)
{
    makeWindow();
    EXPECT_TRUE(readFile(QStringLiteral("config/config.ini"))
                    .startsWith(QStringLiteral("[Settings]\r\nLanguage=0\r\n")));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("{93D1D044-10FB-402F-AEF4-C6C73611AAAF}")));
    EXPECT_EQ(window->statusText(0), QString());
    EXPECT_EQ(window->statusText(1), QString());
    EXPECT_TRUE(ui().pnlMain->isHidden());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kervala - База Инструмента"));
    EXPECT_EQ(window->minimumSize(), QSize(1144, 740));
}

// With a database the connection opens and no box is raised, yet the working area still stays
// hidden: connecting alone does not reveal it.
TEST_F(MainWindowTest, StartWithADatabaseIsConnectedButShowsNoWorkingArea)
{
    createDatabase();
    makeWindow();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(window->statusText(0), QStringLiteral("Connected"));
    EXPECT_TRUE(ui().pnlMain->isHidden());
    EXPECT_TRUE(dm1->fdCon1.connected());
}

// Menu, page and popup captions are compared in order, so moving, adding or removing any item,
// separator included, fails here.
TEST_F(MainWindowTest, MenusPagesAndPopupsStandAsDesigned)
{
    makeWindow();
    EXPECT_EQ(captions(ui().mm->actions()), (QStringList{"Авторизация", "Настройка"}));
    EXPECT_EQ(captions(ui().mniAuthorization->actions()), (QStringList{"Авторизоваться", "Выход"}));
    EXPECT_EQ(captions(ui().mniNastoika->actions()), (QStringList{"Выполнить SQL файл", "О программе"}));
    // The SQL file item is present in the settings menu but not visible.
    EXPECT_FALSE(ui().mniSQLFileExecute->isVisible());

    QStringList mainPages, toolPages, fastPages;
    // Tab captions are collected in tab order for the main, stock and fast-button page controls.
    for (int i = 0; i < ui().pgcMain->count(); ++i)
        mainPages << ui().pgcMain->tabText(i);
    for (int i = 0; i < ui().pgcTools->count(); ++i)
        toolPages << ui().pgcTools->tabText(i);
    for (int i = 0; i < named<QTabWidget>("pgcFastBtn")->count(); ++i)
        fastPages << named<QTabWidget>("pgcFastBtn")->tabText(i);
    EXPECT_EQ(mainPages, (QStringList{"Каталог инструмента", "Сотрудники"}));
    EXPECT_EQ(toolPages, (QStringList{"Склад", "Выдано", "Переточка", "Списано", "Закупка"}));
    EXPECT_EQ(fastPages, (QStringList{"Фрезерный", "Токарный", "Пластины", "Меритель"}));

    EXPECT_EQ(captions(ui().pmSklad->actions()),
              (QStringList{"Выдать", "-", "Поступление", "QR-Код", "-", "Добавить", "На основе этого",
                           "Изменить", "Удалить", "-", "Найти..", "Экспорт"}));
    EXPECT_EQ(captions(ui().mniSkladFind->actions()), (QStringList{"В цеху", "В переточке", "В списанных"}));
    EXPECT_EQ(captions(ui().pmZakupka->actions()), (QStringList{"Сформировать", "-", "Найти..", "Экспорт"}));
    EXPECT_EQ(captions(ui().pmFilter->actions()),
              (QStringList{"Очистить", "Добавить инструмент", "-", "Артикул разделитель", "Артикул история",
                           "20", "100", "500", "2000", "-", "Поиск Scan", "Все фильтры"}));
    EXPECT_EQ(captions(ui().mniSerchScan->actions()),
              (QStringList{"Сканер", "Телефон", "Вебкамера", "-", "Вебкамера авто выкл", "-"}));
    EXPECT_EQ(captions(ui().pmToolInfo->actions()),
              (QStringList{"Новых", "В цеху", "В переточке", "Списано", "-", "Текст", "Таблица"}));
    EXPECT_EQ(ui().mniQRСode->objectName(), QStringLiteral("mniQRСode")); // Cyrillic Es
}

// Before the database fills them, the fast buttons carry the types and pictures set at design
// time.
TEST_F(MainWindowTest, FastButtonsHaveTooltipsPicturesAndDesignTimeTypes)
{
    makeWindow();
    int buttons = 0;
    // Only children whose object name starts with btn are counted; the bool adds 1 or 0, so other
    // tool buttons inside the panel leave the expected 41 unchanged.
    for (const QToolButton* button : named<QWidget>("pnlFastBtn")->findChildren<QToolButton*>())
        buttons += button->objectName().startsWith(QLatin1String("btn"));
    EXPECT_EQ(buttons, 41);
    EXPECT_EQ(named<QToolButton>("btnFreza")->toolTip(), QStringLiteral("Концевая фреза"));
    // FastTypeIndex reads the type bound to a button or action; btnDerLezv holds 0 here, unlike
    // the 24 it gets once the database fills it in the next test.
    EXPECT_EQ(FastTypeIndex(named<QToolButton>("btnRazvertka")), 17);
    EXPECT_EQ(FastTypeIndex(named<QToolButton>("btnDerLezv")), 0);
    EXPECT_EQ(FastTypeIndex(named<QAction>("mniSverloPlastin1")), 13);
    EXPECT_EQ(named<QToolButton>("btnSverlo")->menu(), named<QMenu>("pmSverlo"));
    // The button btnShablon has a picture while the action mniSverloPlastin1 has none.
    EXPECT_FALSE(named<QToolButton>("btnShablon")->icon().isNull());
    EXPECT_TRUE(named<QAction>("mniSverloPlastin1")->icon().isNull());
}

// Three rows are changed first: TipId 3 loses its picture, TipId 40 names btnFreza in capitals and
// TipId 41 names a button that does not exist.
TEST_F(MainWindowTest, FillToolTypesBindsButtonsAndPictures)
{
    createDatabase();
    makeWindow();
    dm1->fdc1.setSql(QStringLiteral("UPDATE tools_tip SET ImgIndex=NULL WHERE TipId=3"));
    dm1->fdc1.execSql();
    // Two rows name the same button: the later one stays; a name of nothing is ignored.
    dm1->fdc1.setSql(QStringLiteral("UPDATE tools_tip SET FastBtn='BTNFREZA' WHERE TipId=40"));
    dm1->fdc1.execSql();
    dm1->fdc1.setSql(QStringLiteral("UPDATE tools_tip SET FastBtn='btnNoSuchButton' WHERE TipId=41"));
    dm1->fdc1.execSql();

    // Called twice, yet the combo holds 49 items afterwards, so a second fill replaces the list
    // rather than appending to it.
    FillToolTypes(window.get(), *dm1);
    FillToolTypes(window.get(), *dm1);

    ASSERT_EQ(named<QComboBox>("cbbTip")->count(), 49);
    EXPECT_EQ(named<QComboBox>("cbbTip")->itemText(1), QStringLiteral("Концевая фреза"));
    EXPECT_FALSE(named<QComboBox>("cbbTip")->itemIcon(1).isNull());
    EXPECT_TRUE(named<QComboBox>("cbbTip")->itemIcon(3).isNull());
    // btnFreza now holds 40: the capitalised name still matched, and the row read later replaced
    // the earlier binding.
    EXPECT_EQ(FastTypeIndex(named<QToolButton>("btnFreza")), 40);
    EXPECT_EQ(FastTypeIndex(named<QAction>("mniFrezaPlastin")), 2);
    // Buttons untouched by the updates take their types from the database, replacing the
    // design-time values checked in the previous test.
    EXPECT_EQ(FastTypeIndex(named<QToolButton>("btnDerLezv")), 24);
    EXPECT_EQ(FastTypeIndex(named<QToolButton>("btnShablon")), 48);
    EXPECT_TRUE(named<QToolButton>("btnFrezaFaska")->icon().isNull()); // its row has no picture now
    // The unknown button name raised no box.
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Needs no window: each picture index from 0 to ToolTypeImageCount() - 1 must give a non-null 48
// by 48 pixmap.
TEST_F(MainWindowTest, EveryTypePictureRenders)
{
    for (int i = 0; i < ToolTypeImageCount(); ++i) {
        const QPixmap pixmap = ToolTypeIcon(i).pixmap(48, 48);
        EXPECT_FALSE(pixmap.isNull()) << i;
    }
}

// Adds reading of the connection panel, which exists only after the first click on the status bar,
// and clicks at a chosen x on the status bar, 5 pixels down.
class ConnectionInfoTest : public MainWindowTest
{
protected:
    QFrame* panel() { return window->findChild<QFrame*>(QStringLiteral("pnlConnectInfo")); }
    QStringList labels()
    {
        QStringList texts;
        // Labels are read in child order, which is the order the panel lists them.
        for (const QLabel* label : panel()->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
    void clickStatusBar(int x) { QTest::mouseClick(ui().statBar, Qt::LeftButton, {}, QPoint(x, 5)); }
};

// A click at x 150 opens nothing and a click at 100 opens the panel. The port written to the
// settings after start still shows, so the panel reads the settings at click time.
TEST_F(ConnectionInfoTest, ClickOnTheFirstPanelShowsWhatIsKnown)
{
    createDatabase();
    makeWindow();
    window->show();
    ini().writeInteger(QStringLiteral("MobScan"), QStringLiteral("Port"), 8081);

    clickStatusBar(150);
    EXPECT_EQ(panel(), nullptr);

    // The window records the machine's addresses at start; they show when known.
    QStringList addresses;
    // Both address keys are read and empty ones skipped, the others taking the IPs or IP prefix,
    // so the expected list follows whatever start recorded.
    for (const char* key : {"LocalIPAddresses", "LocalIP"}) {
        const QString value = ini().readString(QStringLiteral("Connect"), QLatin1String(key), QString());
        if (!value.isEmpty())
            addresses << (QLatin1String(key) == QLatin1String("LocalIP") ? QStringLiteral("IP: ")
                                                                         : QStringLiteral("IPs: ")) +
                             value;
    }
    clickStatusBar(100);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    const QString folder = QStringLiteral("Folder: ") + Config->ProgDir();
    EXPECT_EQ(labels(), QStringList{QStringLiteral("Connected")}
                            << folder << QStringLiteral("DBPath: ") + path(QStringLiteral("kervala.mdb"))
                            << addresses << QStringLiteral("MobScanPort: 8081"));
    // The first label, the connection state, is bold.
    EXPECT_TRUE(!labels().isEmpty() && panel()->findChildren<QLabel*>()[0]->font().bold());

    // With the stored path cleared, the next click reuses the one panel: it now says Not connected
    // and drops the DBPath line.
    ini().writeString(QStringLiteral("Connect"), QStringLiteral("DataBasePath"), QString());
    clickStatusBar(0);
    EXPECT_EQ(window->findChildren<QFrame*>(QStringLiteral("pnlConnectInfo")).size(), 1);
    EXPECT_EQ(labels(), QStringList{QStringLiteral("Not connected")} << folder << addresses
                                                                     << QStringLiteral("MobScanPort: 8081"));

    // A leave event on the status bar hides the panel.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(ui().statBar, &leave);
    EXPECT_FALSE(panel()->isVisible());
}

// Start in an empty folder raised the missing-database box, so it is cleared first. The only box
// left is then the about box, an information box of five CRLF-separated lines.
TEST_F(MainWindowTest, AboutBoxSpeaksTheConfiguredLanguage)
{
    makeWindow();
    dialogs.boxes.clear();
    window->mniAboutClick();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Information);
    const QStringList lines = dialogs.boxes[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Программа: Kervala"));
    EXPECT_EQ(lines[4], QStringLiteral("Описание: Программа учета режущего и мерительного инструмента."));
}

} // namespace
