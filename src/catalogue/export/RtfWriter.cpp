/*
 * Writes the grid as an RTF table: a bold title row, then one row per grid row, with cell right
 * edges taken from the column widths. All text is reduced to ASCII, so the file is written as
 * Latin-1.
 */
#include "catalogue/export/ExportWriters.h"

namespace
{

// RTF is 7-bit: everything beyond ASCII goes out as \uN (N a signed 16-bit
// UTF-16 unit) followed by "?" for readers that do not know \u.
QString rtfText(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text[i].unicode();
        // Backslash and braces are control characters in RTF, so each is escaped with a backslash.
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\') + text[i];
        } else if (u == '\r') {
            // A \r\n pair yields one paragraph break, not two.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\par ");
        } else if (u == '\n') {
            out += QStringLiteral("\\par ");
        } else if (u == '\t') {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += text[i];
        } else {
            out += QStringLiteral("\\u%1?").arg(int(short(u)));
        }
    }
    return out;
}

QString rtfRow(const QStringList& cells, const std::vector<int>& rightEdges, bool bold)
{
    QString row = QStringLiteral("\\trowd\\trgaph70\\trleft0");
    // There is one border set and right edge per column, counted from the titles, so each row is
    // expected to hold that many cells.
    for (const int edge : rightEdges)
        row += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                              "\\clbrdrr\\brdrs\\brdrw10\\cellx%1")
                   .arg(edge);
    row += QStringLiteral("\n\\pard\\intbl");
    for (const QString& cell : cells)
        row += (bold ? QStringLiteral("{\\b ") : QStringLiteral("{")) + rtfText(cell) +
               QStringLiteral("}\\cell ");
    return row + QStringLiteral("\\row\n");
}

} // namespace

void WriteRtf(const ExportGrid& grid, const QString& path)
{
    // Column edges in twips (15 per pixel at 96 dpi).
    std::vector<int> rightEdges;
    int edge = 0;
    for (size_t i = 0; i < size_t(grid.titles.size()); ++i) {
        // A missing or zero width counts as 100 pixels, so widths 80 and 0 give edges at 1200 and
        // 2700.
        const int width = i < grid.widths.size() && grid.widths[i] > 0 ? grid.widths[i] : 100;
        edge += width * 15;
        rightEdges.push_back(edge);
    }
    QString rtf =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                       "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
                       "\\paperw16838\\paperh11906\\landscape\\margl720\\margr720\\margt720\\margb720\n"
                       "\\f0\\fs18\n");
    rtf += rtfRow(grid.titles, rightEdges, true);
    for (const std::vector<QVariant>& row : grid.rows) {
        QStringList cells;
        for (const QVariant& cell : row)
            cells << ExportCellText(cell);
        rtf += rtfRow(cells, rightEdges, false);
    }
    rtf += QStringLiteral("\\pard\\par\n}\n");
    WriteWholeFile(path, rtf.toLatin1());
}
