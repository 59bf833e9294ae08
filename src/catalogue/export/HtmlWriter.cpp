/*
 * Writes the grid as one UTF-8 HTML page: a header row of titles, then one table row per grid row,
 * with number cells right-aligned through the "n" class.
 */
#include "catalogue/export/ExportWriters.h"

#include "catalogue/export/MarkupText.h"

namespace
{

// Line breaks inside a value stay visible as breaks in the cell.
QString htmlCell(const QString& text)
{
    QString normalized = text;
    // Windows line ends are folded first, so "a\r\nb" gives one break rather than two; a lone \r
    // remains and EscapeMarkup turns it into a space.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    QStringList escaped;
    for (const QString& line : lines)
        escaped << EscapeMarkup(line, false);
    return escaped.join(QStringLiteral("<br>"));
}

bool isNumber(const QVariant& cell)
{
    // Only typed numbers qualify; digits held in a QString stay left-aligned.
    return cell.typeId() == QMetaType::LongLong || cell.typeId() == QMetaType::Double;
}

} // namespace

void WriteHtml(const ExportGrid& grid, const QString& path)
{
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
        EscapeMarkup(grid.name, false) +
        QStringLiteral("</title>\n<style>\ntable { border-collapse: collapse; }\n"
                       "th, td { border: 1px solid #a0a0a0; padding: 2px 6px; vertical-align: top; }\n"
                       "th { background: #f0f0f0; }\ntd.n { text-align: right; }\n</style>\n"
                       "</head>\n<body>\n<table>\n<thead>\n<tr>");
    // Titles go through the same escaping, so a line break in a title also shows as a break.
    for (const QString& title : grid.titles)
        html += QStringLiteral("<th>") + htmlCell(title) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    for (const std::vector<QVariant>& row : grid.rows) {
        html += QStringLiteral("<tr>");
        for (const QVariant& cell : row)
            html += (isNumber(cell) ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) +
                    htmlCell(ExportCellText(cell)) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    WriteWholeFile(path, html.toUtf8());
}
