/*
 * Fills the compact result store from SQLite rows and turns cells back into QVariants on demand.
 * Cells sit row after row in one vector. Text and blob bytes go into a shared buffer addressed by
 * offset, and values written later go into a side list of QVariants.
 */
#include "data/RowTable.h"

#include <sqlite3.h>

#include <cstring>

void TRowTable::clear()
{
    m_cells.clear();
    m_bytes.clear();
    m_variants.clear();
}

void TRowTable::setColumnCount(int columns)
{
    // Cells are indexed as row times column count plus column, so old cells cannot survive a
    // change of width.
    clear();
    m_columns = columns;
}

TRowTable::Cell TRowTable::bytes(Kind kind, const char* data, int size)
{
    Cell cell;
    cell.kind = kind;
    cell.size = std::uint32_t(size);
    // The offset is taken before the append, so it points at this cell's first byte.
    cell.at = m_bytes.size();
    m_bytes.insert(m_bytes.end(), data, data + size);
    return cell;
}

TRowTable::Cell TRowTable::variant(const QVariant& value)
{
    Cell cell;
    // An invalid value is stored as a Null cell and takes no slot in the variant list.
    if (!value.isValid())
        return cell;
    cell.kind = Kind::Variant;
    cell.at = m_variants.size();
    m_variants.push_back(value);
    return cell;
}

void TRowTable::appendInteger(qint64 value)
{
    Cell cell;
    cell.kind = Kind::Integer;
    cell.integer = value;
    m_cells.push_back(cell);
}

void TRowTable::appendReal(double value)
{
    Cell cell;
    cell.kind = Kind::Real;
    cell.real = value;
    m_cells.push_back(cell);
}

void TRowTable::appendRow(sqlite3_stmt* statement)
{
    for (int i = 0; i < m_columns; ++i) {
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
            appendInteger(sqlite3_column_int64(statement, i));
            break;
        case SQLITE_FLOAT:
            appendReal(sqlite3_column_double(statement, i));
            break;
        case SQLITE_TEXT:
            appendText(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                       sqlite3_column_bytes(statement, i));
            break;
        case SQLITE_BLOB:
            appendBlob(static_cast<const char*>(sqlite3_column_blob(statement, i)),
                       sqlite3_column_bytes(statement, i));
            break;
        // SQLITE_NULL lands here, so each row adds exactly m_columns cells and rowCount's division
        // stays exact.
        default:
            appendNull();
            break;
        }
    }
}

QVariant TRowTable::value(int row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case Kind::Integer:
        return QVariant(c.integer);
    case Kind::Real:
        return QVariant(c.real);
    case Kind::Text:
        // An empty text stays an empty text, not NULL.
        return c.size == 0 ? QVariant(QStringLiteral(""))
                           : QVariant(QString::fromUtf8(m_bytes.data() + c.at, qsizetype(c.size)));
    case Kind::Blob:
        return QVariant(QByteArray(m_bytes.data() + c.at, qsizetype(c.size)));
    case Kind::Variant:
        return m_variants[size_t(c.at)];
    case Kind::Null:
        break;
    }
    return QVariant();
}

void TRowTable::setValue(int row, int column, const QVariant& value)
{
    // Example: with 5 columns, row 2 column 3 is cell 13. A replaced text's bytes stay in the
    // buffer until clear.
    m_cells[size_t(row) * size_t(m_columns) + size_t(column)] = variant(value);
}
