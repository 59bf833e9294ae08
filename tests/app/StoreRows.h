#pragma once

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/StoreTables.h"

#include <QStringList>

#include <vector>

// Every row of a store's table as text, in key order, the same on both
// engines: whole numbers as written, floats in their shortest exact form,
// dates to the second, booleans 1/0, and NULL apart from empty text.
inline std::vector<QStringList> StoreRows(TDbConnection& con, const StoreTable& table)
{
    const QStringList names = table.columnNames();
    TDbQuery q(&con);
    q.setSql(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(names.join(QStringLiteral(", ")), table.name));
    if (table.keyKind != KeyKind::None)
        q.setSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                     .arg(names.join(QStringLiteral(", ")), table.name, table.keyColumn()));
    q.open();
    std::vector<QStringList> rows;
    for (; !q.eof(); q.next()) {
        QStringList row;
        for (const StoreColumn& column : table.columns) {
            if (q.isNull(column.name)) {
                row << QStringLiteral("<NULL>");
                continue;
            }
            switch (column.kind) {
            case ColumnKind::Integer:
                row << QString::number(q.asInteger(column.name));
                break;
            case ColumnKind::Float:
                row << QString::number(q.asFloat(column.name), 'g', QLocale::FloatingPointShortest);
                break;
            case ColumnKind::Boolean:
                row << QString::number(q.asBoolean(column.name) ? 1 : 0);
                break;
            case ColumnKind::DateTime:
                row << DbDateTimeText(q.asDateTime(column.name));
                break;
            case ColumnKind::Text:
                row << q.asString(column.name);
                break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// The first difference between two stores, table by table and row by row;
// empty when they hold the same rows.
inline QString FirstStoreDifference(TDbConnection& a, TDbConnection& b)
{
    for (const StoreTable& table : StoreTables()) {
        const std::vector<QStringList> left = StoreRows(a, table);
        const std::vector<QStringList> right = StoreRows(b, table);
        if (left.size() != right.size())
            return QStringLiteral("%1: %2 rows against %3")
                .arg(table.name)
                .arg(left.size())
                .arg(right.size());
        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] != right[i])
                return QStringLiteral("%1 row %2:\n%3\n%4")
                    .arg(table.name)
                    .arg(i)
                    .arg(left[i].join(QLatin1Char('|')), right[i].join(QLatin1Char('|')));
    }
    return QString();
}
