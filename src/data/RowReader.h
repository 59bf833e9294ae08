#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

struct sqlite3_stmt;

// Reads the rows of an SQLite statement as the layer keeps them: integers as
// qint64, reals as double, text as QString, blobs as QByteArray, NULL as an
// invalid QVariant. A text that comes again in the same column (a place, an
// alloy, a thread) is converted once and then shared, which spares most of
// the conversions of a grid's worth of rows.
class TRowReader
{
public:
    explicit TRowReader(sqlite3_stmt* statement);

    int columnCount() const { return m_columns; }
    QList<QVariant> read(); // the statement's current row

private:
    // A short text seen lately in a column, by its UTF-8 bytes.
    struct Recent {
        std::array<char, 64> utf8{};
        int size = -1;
        QString text;
    };
    struct Column {
        std::array<Recent, 8> recent;
        int next = 0; // the entry the next new text replaces
        int hits = 0;
        int misses = 0;
    };

    QVariant text(int column);

    sqlite3_stmt* m_statement;
    int m_columns;
    std::vector<Column> m_seen;
};
