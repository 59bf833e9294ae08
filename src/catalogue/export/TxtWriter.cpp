/*
 * Writes the grid as tab-separated UTF-8 text that starts with a byte order mark. It writes a
 * titles line, then one line per row with each cell rendered by ExportCellText. Every line ends in
 * CRLF, and the whole text goes to disk in one WriteWholeFile call.
 */
#include "catalogue/export/ExportWriters.h"

namespace
{

// A tab or a line break inside a value would split the cell or the row.
QString plainField(QString text)
{
    // CRLF is replaced first, so a Windows line break becomes one space rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

QString plainLine(const QStringList& fields)
{
    QStringList cleaned;
    cleaned.reserve(fields.size());
    for (const QString& field : fields)
        cleaned << plainField(field);
    return cleaned.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
}

} // namespace

void WriteTxt(const ExportGrid& grid, const QString& path)
{
    QString text = QChar(0xFEFF) + plainLine(grid.titles);
    for (const std::vector<QVariant>& row : grid.rows) {
        QStringList fields;
        for (const QVariant& cell : row)
            fields << ExportCellText(cell);
        text += plainLine(fields);
    }
    WriteWholeFile(path, text.toUtf8());
}
