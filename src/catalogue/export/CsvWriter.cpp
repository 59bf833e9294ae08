#include "catalogue/export/ExportWriters.h"

namespace
{

// RFC 4180: a field with a comma, a quote or a line break is quoted, quotes doubled.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

void WriteCsv(const ExportGrid& grid, const QString& path)
{
    // The byte-order mark lets office suites see UTF-8 and read Cyrillic correctly.
    QString text = QChar(0xFEFF) + csvLine(grid.titles);
    for (const std::vector<QVariant>& row : grid.rows) {
        QStringList fields;
        for (const QVariant& cell : row)
            fields << ExportCellText(cell);
        text += csvLine(fields);
    }
    WriteWholeFile(path, text.toUtf8());
}
