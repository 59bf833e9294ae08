/*
 * Keeps one table of the export formats with their dialog filters and extensions, and answers
 * lookups in both directions. It also supplies the page names and the proposed file name.
 */
#include "catalogue/export/ExportFormats.h"

#include <QFileInfo>

namespace
{

struct FormatInfo {
    ExportFormat format;
    const char* filter;
    const char* extension;
};

// The rows must follow the order of the ExportFormat enum, because ExportExtension indexes this
// table by the enum value.
const FormatInfo kFormats[] = {
    {ExportFormat::Xlsx, "Excel 2007+ (*.xlsx)", "xlsx"},
    {ExportFormat::Xls, "Excel 97-2003 (*.xls)", "xls"},
    {ExportFormat::Csv, "CSV file (*.csv)", "csv"},
    {ExportFormat::Html, "HTML document (*.html)", "html"},
    {ExportFormat::Xml, "XML file (*.xml)", "xml"},
    {ExportFormat::Rtf, "RTF document (*.rtf)", "rtf"},
    {ExportFormat::Txt, "Text file (*.txt)", "txt"},
};

} // namespace

QStringList ExportFilters()
{
    QStringList filters;
    for (const FormatInfo& info : kFormats)
        filters << QLatin1String(info.filter);
    return filters;
}

QString ExportFilterText()
{
    // In a file dialog's filter string, ";;" separates the entries.
    return ExportFilters().join(QStringLiteral(";;"));
}

QString ExportExtension(ExportFormat format)
{
    return QLatin1String(kFormats[int(format)].extension);
}

std::optional<ExportFormat> ExportFormatOfFilter(const QString& filter)
{
    // This needs the exact entry text that ExportFilters produced.
    for (const FormatInfo& info : kFormats)
        if (filter == QLatin1String(info.filter))
            return info.format;
    return std::nullopt;
}

std::optional<ExportFormat> ExportFormatOfFile(const QString& fileName)
{
    // suffix() takes the part after the last dot, so "list.v2.CSV" gives Csv and a name without a
    // dot gives nullopt.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const FormatInfo& info : kFormats)
        if (suffix == QLatin1String(info.extension))
            return info.format;
    return std::nullopt;
}

QString ExportPageName(CatalogPage page, int lang)
{
    static const char* const kRussian[] = {"Склад", "Выдано", "Переточка", "Списано", "Закупка"};
    static const char* const kEnglish[] = {"Warehouse", "Issued", "Regrinding", "Written off", "Purchase"};
    // lang 1 picks English; any other value picks Russian.
    return QString::fromUtf8((lang == 1 ? kEnglish : kRussian)[int(page)]);
}

QString ExportFileName(CatalogPage page, int lang, const QDate& today)
{
    return ExportPageName(page, lang) + QLatin1Char('_') + today.toString(QStringLiteral("yyyy.MM.dd"));
}
