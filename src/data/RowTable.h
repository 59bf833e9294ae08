#pragma once

#include <QVariant>

#include <cstdint>
#include <vector>

struct sqlite3_stmt;

// The rows of a result, fetched into memory and kept compactly: numbers as
// they are, texts and blobs as their bytes in one buffer. A cell becomes a
// QVariant only when it is read (integers as qint64, reals as double, text as
// QString, blobs as QByteArray, NULL as an invalid QVariant): a grid shows a
// screenful of its rows, so most cells are never converted.
class TRowTable
{
public:
    void clear(); // keeps its buffers for the next result
    void setColumnCount(int columns);
    int columnCount() const { return m_columns; }
    int rowCount() const { return m_columns > 0 ? int(m_cells.size() / size_t(m_columns)) : 0; }
    bool isEmpty() const { return m_cells.empty(); }

    void appendRow(sqlite3_stmt* statement); // the statement's current row
    // Cell by cell, row after row.
    void appendNull() { m_cells.push_back(Cell()); }
    void appendInteger(qint64 value);
    void appendReal(double value);
    void appendText(const char* utf8, int size) { m_cells.push_back(bytes(Kind::Text, utf8, size)); }
    void appendBlob(const char* data, int size) { m_cells.push_back(bytes(Kind::Blob, data, size)); }

    QVariant value(int row, int column) const;
    // A value written back after the row was fetched; read back as it was given.
    void setValue(int row, int column, const QVariant& value);

private:
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Blob, Variant };
    struct Cell {
        Kind kind = Kind::Null;
        std::uint32_t size = 0; // bytes of a text or blob
        union {
            qint64 integer = 0;
            double real;
            std::uint64_t at; // a text's or blob's first byte; a variant's index
        };
    };

    Cell bytes(Kind kind, const char* data, int size);
    Cell variant(const QVariant& value);
    const Cell& cell(int row, int column) const
    {
        return m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
    }

    int m_columns = 0;
    std::vector<Cell> m_cells; // row after row
    std::vector<char> m_bytes;
    std::vector<QVariant> m_variants;
};
