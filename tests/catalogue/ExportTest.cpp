/*
 * Tests the catalogue export: proposed file names and filters, then writing an awkward grid in
 * each format and reading it back with outside readers. The readers are a Python script named by
 * KERVALA_READ_EXPORT and LibreOffice's headless converter; their rows are compared with rows
 * built from the grid by expectedRows. The fixture sets a Russian default locale for each test,
 * restores the old one afterwards, and gives each test a temporary folder. The failure tests
 * expect ExportError with a reason, an existing file left untouched and nothing left beside it.
 */
#include "ModuleDirs.h"
#include "QtPrinters.h"

#include "catalogue/export/ExportFile.h"
#include "catalogue/export/ExportFormats.h"
#include "catalogue/export/ExportWriters.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

namespace
{

// A small grid with what breaks writers: Cyrillic, quotes, commas, line
// breaks, markup characters, negative and fractional numbers, dates, blanks.
ExportGrid awkwardGrid()
{
    ExportGrid grid;
    grid.name = QStringLiteral("Склад");
    grid.titles = {QStringLiteral("Артикул"), QStringLiteral("Кол-во"), QStringLiteral("Цена, руб."),
                   QStringLiteral("Комментарий \"важно\""), QStringLiteral("Дата")};
    grid.widths = {120, 60, 80, 150, 0};
    // The second row's date falls at midnight; the third row has a null article and a null date.
    grid.rows = {
        {QStringLiteral("Фреза <&> \"концевая\", 10"), qint64(12), 3.5, QStringLiteral("строка 1\nстрока 2"),
         QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5))},
        {QStringLiteral("Сверло Ø8 {\\}"), qint64(-3), 1234.25, QString(),
         QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
        {QVariant(), qint64(0), 0.1, QStringLiteral("a,b;c 'x' & y"), QVariant()},
    };
    return grid;
}

using Rows = QList<QStringList>;

// Typed values as the readers print them.
QString typedText(const QVariant& cell)
{
    // Dates are printed to the second; every other cell is printed as ExportCellText prints it.
    if (cell.typeId() == QMetaType::QDateTime)
        return cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return ExportCellText(cell);
}

Rows expectedRows(const ExportGrid& grid, const std::function<QString(const QVariant&)>& text)
{
    // The titles come first, unchanged, so the header row is compared as well.
    Rows rows{grid.titles};
    for (const auto& row : grid.rows) {
        QStringList cells;
        for (const QVariant& cell : row)
            cells << text(cell);
        rows << cells;
    }
    return rows;
}

QString python()
{
    // The readers are Debian packages; they live with the system's interpreter.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

Rows readBack(const QString& reader, const QString& path)
{
    QProcess process;
    // The script takes the reader name and the file, and prints the rows as a JSON array of
    // arrays.
    process.start(python(), {QStringLiteral(KERVALA_READ_EXPORT), reader, path});
    // Waits up to a minute; on failure it logs stderr and returns no rows, so the comparison that
    // follows fails too.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << reader.toStdString() << " could not read " << path.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    Rows rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousLocale = QLocale();
        // The writers run under a locale whose decimal separator is a comma.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        ASSERT_TRUE(folder.isValid());
    }
    // Restoring the locale keeps it from leaking into later tests.
    void TearDown() override { QLocale::setDefault(previousLocale); }
    QString path(const QString& name) const { return folder.filePath(name); }

    QLocale previousLocale;
    QTemporaryDir folder;
    ExportGrid grid = awkwardGrid();
};

TEST(ExportNames, ProposedNameByPageAndLanguage)
{
    const QDate day(2024, 3, 15);
    const struct {
        CatalogPage page;
        int lang;
        const char* name;
    } cases[] = {
        {CatalogPage::Sklad, 0, "Склад_2024.03.15"},
        {CatalogPage::Sklad, 1, "Warehouse_2024.03.15"},
        {CatalogPage::Vidano, 0, "Выдано_2024.03.15"},
        {CatalogPage::Vidano, 1, "Issued_2024.03.15"},
        {CatalogPage::Peretochka, 0, "Переточка_2024.03.15"},
        {CatalogPage::Peretochka, 1, "Regrinding_2024.03.15"},
        {CatalogPage::Spisano, 0, "Списано_2024.03.15"},
        {CatalogPage::Spisano, 1, "Written off_2024.03.15"},
        {CatalogPage::Zakupka, 0, "Закупка_2024.03.15"},
        {CatalogPage::Zakupka, 1, "Purchase_2024.03.15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFileName(c.page, c.lang, day), QString::fromUtf8(c.name));
    // Month and day are zero-padded.
    EXPECT_EQ(ExportFileName(CatalogPage::Sklad, 0, QDate(2025, 1, 2)), QStringLiteral("Склад_2025.01.02"));
}

TEST(ExportNames, FiltersInTheirOrderAndFormatsByFilterOrExtension)
{
    EXPECT_EQ(ExportFilters(), (QStringList{"Excel 2007+ (*.xlsx)", "Excel 97-2003 (*.xls)",
                                            "CSV file (*.csv)", "HTML document (*.html)", "XML file (*.xml)",
                                            "RTF document (*.rtf)", "Text file (*.txt)"}));
    EXPECT_EQ(ExportFormatOfFilter(QStringLiteral("RTF document (*.rtf)")), ExportFormat::Rtf);
    // The extension is matched regardless of case; a name without one gives nullopt.
    EXPECT_EQ(ExportFormatOfFile(QStringLiteral("/a/b/Склад.XLS")), ExportFormat::Xls);
    EXPECT_EQ(ExportFormatOfFile(QStringLiteral("Written off_2024.03.15")), std::nullopt);
}

// Each format read back by a reader this project did not write.
TEST_F(ExportTest, EveryFormatReadsBackWithItsOwnReader)
{
    // The txt reader is expected to show each line break as a space.
    const auto plain = [](const QVariant& cell) {
        QString text = ExportCellText(cell);
        return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    const struct {
        ExportFormat format;
        const char* reader;
        std::function<QString(const QVariant&)> text;
    } cases[] = {
        {ExportFormat::Xlsx, "xlsx", typedText},    {ExportFormat::Xls, "xls", typedText},
        {ExportFormat::Csv, "csv", ExportCellText}, {ExportFormat::Html, "html", ExportCellText},
        {ExportFormat::Xml, "xml", typedText},      {ExportFormat::Txt, "txt", plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const QString file = path(QStringLiteral("Склад.") + ExportExtension(c.format));
        ASSERT_NO_THROW(ExportToFile(grid, c.format, file));
        EXPECT_EQ(readBack(QLatin1String(c.reader), file), expectedRows(grid, c.text));
    }
}

// LibreOffice opens the office formats and the RTF table; one soffice run
// converts the spreadsheets, one the RTF (it needs Calc's RTF filter).
TEST_F(ExportTest, LibreOfficeOpensTheOfficeFormatsAndTheRtfTable)
{
    const QString soffice = QStringLiteral("soffice");
    QTemporaryDir profile;
    // A throwaway user profile for soffice.
    const QString profileUrl = QStringLiteral("-env:UserInstallation=file://") + profile.path();
    const QString outDir = path(QStringLiteral("csv"));
    QStringList sheets;
    for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Xls, ExportFormat::Xml}) {
        // Names such as grid_xlsx.xlsx give each input its own output name, grid_xlsx.csv, in the
        // shared output folder.
        sheets << path(QStringLiteral("grid_") + ExportExtension(format) + QLatin1Char('.') +
                       ExportExtension(format));
        ASSERT_NO_THROW(ExportToFile(grid, format, sheets.last()));
    }
    const QString rtf = path(QStringLiteral("grid_rtf.rtf"));
    ASSERT_NO_THROW(ExportToFile(grid, ExportFormat::Rtf, rtf));

    const QString toCsv = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1");
    const auto convert = [&](const QStringList& extra, const QStringList& files) {
        QProcess process;
        process.start(
            soffice,
            QStringList{profileUrl, QStringLiteral("--headless"), QStringLiteral("--norestore")} + extra +
                QStringList{QStringLiteral("--convert-to"), toCsv, QStringLiteral("--outdir"), outDir} +
                files);
        // Up to four minutes per run.
        ASSERT_TRUE(process.waitForFinished(240000)) << "soffice did not finish";
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    convert({}, sheets);
    convert({QStringLiteral("--infilter=Rich Text Format (StarCalc)")}, {rtf});

    // Calc shows the dates in the formats the files give them.
    const auto shown = [](const QVariant& cell) {
        // Dates with a time of day are expected with seconds, and midnight dates with the day
        // only.
        if (cell.typeId() == QMetaType::QDateTime)
            return cell.toDateTime().toString(HasTimeOfDay(cell) ? QStringLiteral("dd.MM.yyyy hh:mm:ss")
                                                                 : QStringLiteral("dd.MM.yyyy"));
        return ExportCellText(cell);
    };
    for (const QString& kind : {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("xml")}) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_EQ(readBack(QStringLiteral("plaincsv"),
                           QDir(outDir).filePath(QStringLiteral("grid_") + kind + QStringLiteral(".csv"))),
                  expectedRows(grid, shown));
    }
    SCOPED_TRACE("rtf");
    EXPECT_EQ(readBack(QStringLiteral("plaincsv"), QDir(outDir).filePath(QStringLiteral("grid_rtf.csv"))),
              expectedRows(grid, ExportCellText));
}

TEST_F(ExportTest, LongTextsAndManyStringsSurviveTheXlsStringTable)
{
    // More than one record's worth of shared strings, and one text longer than a record.
    ExportGrid big;
    big.name = QStringLiteral("Закупка");
    big.titles = {QStringLiteral("Комментарий")};
    // 9000 copies of one non-ASCII character, longer than a single record.
    big.rows.push_back({QString(9000, QChar(0x0436))});
    for (int i = 0; i < 2000; ++i)
        big.rows.push_back({QStringLiteral("Строка %1").arg(i)});
    const QString file = path(QStringLiteral("big.xls"));
    ASSERT_NO_THROW(ExportToFile(big, ExportFormat::Xls, file));
    const Rows rows = readBack(QStringLiteral("xls"), file);
    // The title, the long text and 2000 short strings make 2002 rows.
    ASSERT_EQ(rows.size(), 2002);
    EXPECT_EQ(rows[1][0], QString(9000, QChar(0x0436)));
    EXPECT_EQ(rows[2001][0], QStringLiteral("Строка 1999"));
}

TEST_F(ExportTest, AFailedWriteGivesTheReasonAndKeepsTheFileThatWasThere)
{
    // A full disk: every writer reports it.
    for (const auto& write :
         {WriteXlsx, WriteXls, WriteCsv, WriteHtml, WriteSpreadsheetMl, WriteRtf, WriteTxt}) {
        try {
            // On Linux, every write to /dev/full fails for lack of space.
            write(grid, QStringLiteral("/dev/full"));
            ADD_FAILURE() << "no error for a full disk";
        } catch (const ExportError& e) {
            EXPECT_FALSE(e.reason().isEmpty());
        }
    }

    // A folder that does not exist.
    try {
        ExportToFile(grid, ExportFormat::Csv, path(QStringLiteral("missing/out.csv")));
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const ExportError& e) {
        EXPECT_FALSE(e.reason().isEmpty());
    }

    // A write that fails after it started leaves the old file as it was and nothing beside it.
    const QString file = path(QStringLiteral("old.xls"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous export");
    old.close();
    ExportGrid tooBig;
    tooBig.titles = {QStringLiteral("A")};
    // 70000 rows, more than the 65,536 an .xls sheet can hold, so the writer fails after it has
    // started.
    tooBig.rows.resize(70000, {qint64(1)});
    EXPECT_THROW(ExportToFile(tooBig, ExportFormat::Xls, file), ExportError);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("previous export"));
    // Listing hidden files as well shows that no temporary file was left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xls"});
}

// The Excel writers live in a module: without it, with a damaged one, or
// with one that is not the spreadsheet module, the export fails with the
// reason and the file that was there stays; once the module is back the
// export works again.
TEST_F(ExportTest, AMissingOrBrokenSpreadsheetModuleIsAnExportError)
{
    const QString file = path(QStringLiteral("old.xlsx"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous export");
    old.close();

    QString wrongModule; // a real module without the spreadsheet entry
    // Takes the camera module from the program's module folders; if several folders have it, the
    // last one found wins.
    for (const QString& dir : ProgramModuleDirs())
        if (QFile::exists(dir + QStringLiteral("/libkervala_camera.so")))
            wrongModule = dir + QStringLiteral("/libkervala_camera.so");
    ASSERT_FALSE(wrongModule.isEmpty());

    struct BadModule {
        const char* name;
        QByteArray bytes; // empty: copy the wrong module; null: no file
        const char* reason;
    };
    // A null byte array means no file, a non-empty one is written as the file, and an empty
    // non-null one copies the wrong module.
    const BadModule cases[] = {
        {"missing", QByteArray(), "was not found"},
        {"damaged", QByteArray("not a shared object"), "libkervala_spreadsheet.so"},
        {"another module", QByteArray(""), "no entry KervalaSpreadsheetWriters"},
    };
    for (const BadModule& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so no file from an earlier case is left in it.
        QTemporaryDir modules;
        const QString target = modules.filePath(QStringLiteral("libkervala_spreadsheet.so"));
        if (!c.bytes.isNull()) {
            if (c.bytes.isEmpty())
                ASSERT_TRUE(QFile::copy(wrongModule, target));
            else {
                QFile damaged(target);
                ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
                damaged.write(c.bytes);
            }
        }
        // Module lookup sees only this folder while dirs lives.
        ModuleDirsForTest dirs({modules.path()});
        for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Xls}) {
            try {
                ExportToFile(grid, format, file);
                ADD_FAILURE() << "no error";
            } catch (const ExportError& e) {
                EXPECT_TRUE(e.reason().contains(QString::fromUtf8(c.reason))) << e.reason().toStdString();
            }
        }
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("previous export"));
        old.close();
    }
    // After all three cases, only the original file is in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xlsx"});
    // Once dirs is gone the real module is found again, and the export succeeds.
    EXPECT_NO_THROW(ExportToFile(grid, ExportFormat::Xlsx, file));
}

} // namespace
