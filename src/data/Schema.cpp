/*
 * Builds the SQLite statements for an empty store from the table descriptions. Each column's type,
 * constraints and key come from columnDefinition. The tables are created in StoreTables order and
 * their indexes follow; SchemaStatements then adds the housekeeping row last.
 */
#include "data/Schema.h"

#include "data/StoreTables.h"

namespace
{

QString columnType(const StoreColumn& column)
{
    switch (column.kind) {
    case ColumnKind::Integer:
        return QStringLiteral("INTEGER");
    case ColumnKind::Float:
        return QStringLiteral("DOUBLE");
    case ColumnKind::Text:
        // Example: a text of length 40 becomes VARCHAR(40) COLLATE KERVALA_NOCASE, and length 0
        // gives TEXT with the same collation.
        return (column.length > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.length)
                                  : QStringLiteral("TEXT")) +
               QStringLiteral(" COLLATE KERVALA_NOCASE");
    case ColumnKind::Boolean:
        return QStringLiteral("BOOLEAN");
    case ColumnKind::DateTime:
        return QStringLiteral("DATETIME");
    }
    return QString();
}

QString columnDefinition(const StoreTable& table, const StoreColumn& column)
{
    QString definition = column.name + QLatin1Char(' ') + columnType(column);
    if (column.notNull)
        definition += QStringLiteral(" NOT NULL");
    if (!column.defaultValue.isEmpty())
        definition += QStringLiteral(" DEFAULT ") + column.defaultValue;
    // The comparison is by address, so the key goes only to the first entry of table.columns
    // itself.
    if (&column == &table.columns.front()) {
        // AUTOINCREMENT: ids of deleted rows are never given again.
        if (table.keyKind == KeyKind::Numbered)
            definition += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        else if (table.keyKind != KeyKind::None)
            definition += QStringLiteral(" PRIMARY KEY");
    }
    return definition;
}

} // namespace

QStringList SchemaTableStatements()
{
    QStringList statements;
    for (const StoreTable& table : StoreTables())
        statements << CreateTableStatement(table, columnDefinition);
    // Indexes come after every table, because they need the tables to exist.
    return statements + StoreIndexStatements();
}

QStringList SchemaStatements()
{
    return SchemaTableStatements() << ServiceRowStatement();
}
