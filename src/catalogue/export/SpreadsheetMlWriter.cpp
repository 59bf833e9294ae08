/*
 * Writes the grid as an XML Spreadsheet 2003 workbook with one sheet. It writes typed cells, a
 * bold title row, column widths and date styles.
 */
#include "catalogue/export/ExportWriters.h"

#include "catalogue/export/MarkupText.h"

#include <QDateTime>

namespace
{

QString dataCell(const QString& type, const QString& value, const QString& style = QString())
{
    // When no style is given the attribute is left out, so the cell falls back to the Default
    // style.
    const QString styleAttr = style.isEmpty() ? QString() : QStringLiteral(" ss:StyleID=\"%1\"").arg(style);
    return QStringLiteral("<Cell%1><Data ss:Type=\"%2\">%3</Data></Cell>").arg(styleAttr, type, value);
}

QString cellXml(const QVariant& cell)
{
    switch (cell.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        // A number keeps the form ExportCellText gives it, with "." as the decimal point.
        return dataCell(QStringLiteral("Number"), ExportCellText(cell));
    case QMetaType::QDateTime:
        // Dates go out in ISO form. Style d shows a midnight value as a date alone, and dt shows
        // the others with their time.
        return dataCell(QStringLiteral("DateTime"),
                        cell.toDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz")),
                        HasTimeOfDay(cell) ? QStringLiteral("dt") : QStringLiteral("d"));
    default:
        // An invalid cell, which is the grid's empty value, becomes an empty Cell element.
        if (!cell.isValid())
            return QStringLiteral("<Cell/>");
        // Strings keep their line breaks as references, and the Default style shows them wrapped.
        return dataCell(QStringLiteral("String"), EscapeMarkup(ExportCellText(cell), true));
    }
}

} // namespace

void WriteSpreadsheetMl(const ExportGrid& grid, const QString& path)
{
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<?mso-application progid=\"Excel.Sheet\"?>\n"
                       "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                       " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                       " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                       " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                       " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
                       " <Styles>\n"
                       "  <Style ss:ID=\"Default\" ss:Name=\"Normal\"><Alignment ss:Vertical=\"Top\" "
                       "ss:WrapText=\"1\"/></Style>\n"
                       "  <Style ss:ID=\"t\"><Font ss:Bold=\"1\"/></Style>\n"
                       "  <Style ss:ID=\"d\"><NumberFormat ss:Format=\"dd.mm.yyyy\"/></Style>\n"
                       "  <Style ss:ID=\"dt\"><NumberFormat ss:Format=\"dd.mm.yyyy hh:mm:ss\"/></Style>\n"
                       " </Styles>\n");
    xml +=
        QStringLiteral(" <Worksheet ss:Name=\"%1\">\n  <Table>\n").arg(EscapeMarkup(SheetName(grid), false));
    for (const int width : grid.widths)
        xml += width > 0 ? QStringLiteral("   <Column ss:Width=\"%1\"/>\n").arg(width * 3 / 4)
                         : QStringLiteral("   <Column ss:AutoFitWidth=\"1\"/>\n");
    xml += QStringLiteral("   <Row>");
    for (const QString& title : grid.titles)
        xml += dataCell(QStringLiteral("String"), EscapeMarkup(title, true), QStringLiteral("t"));
    xml += QStringLiteral("</Row>\n");
    for (const std::vector<QVariant>& row : grid.rows) {
        xml += QStringLiteral("   <Row>");
        for (const QVariant& cell : row)
            xml += cellXml(cell);
        xml += QStringLiteral("</Row>\n");
    }
    xml += QStringLiteral("  </Table>\n </Worksheet>\n</Workbook>\n");
    WriteWholeFile(path, xml.toUtf8());
}
