#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The tables of a store with their columns, as data: both engines' schemas
// are written from it, and copying a store between engines binds every
// value by the kind of its column.
enum class ColumnKind {
    Integer,
    Float,
    Text,
    Boolean,
    DateTime,
};

struct StoreColumn {
    QString name;
    ColumnKind kind;
    int length = 0;       // text: the limit the input fields keep; 0 for long text
    bool notNull = false; // NOT NULL with defaultValue
    QString defaultValue; // an SQL literal ("0", "''", "1"), empty for none
};

enum class KeyKind {
    None,      // no key (the purchase list)
    Numbered,  // integer key numbered by the engine, never reused after a delete
    Given,     // integer key the program gives, numbered only when omitted
    GivenText, // text key
};

struct StoreTable {
    QString name;
    KeyKind keyKind = KeyKind::None;
    std::vector<StoreColumn> columns; // the key first when there is one

    QString keyColumn() const { return keyKind == KeyKind::None ? QString() : columns.front().name; }
    bool hasIntegerKey() const { return keyKind == KeyKind::Numbered || keyKind == KeyKind::Given; }
    QStringList columnNames() const;
    const StoreColumn* column(const QString& name) const; // letter case ignored; nullptr when absent
};

// The eight tables in the order they are created and copied.
const std::vector<StoreTable>& StoreTables();

// The table's CREATE TABLE, each column written by the engine's definition.
using ColumnDefinition = QString (*)(const StoreTable& table, const StoreColumn& column);
QString CreateTableStatement(const StoreTable& table, ColumnDefinition definition);

// The indexes of a store, the same on both engines.
QStringList StoreIndexStatements();

// The one row every store needs: the time of the last automatic archiving.
QString ServiceRowStatement();
