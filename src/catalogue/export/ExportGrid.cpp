/*
 * Helpers that the export writers share.
 */
#include "catalogue/export/ExportGrid.h"

#include <QDateTime>

// Midnight counts as no time of day, so a value stored at 00:00 is exported as a date.
bool HasTimeOfDay(const QVariant& cell)
{
    return cell.toDateTime().time() != QTime(0, 0);
}

QString SheetName(const ExportGrid& grid)
{
    QString name;
    for (const QChar c : grid.name)
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            name += c;
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}
