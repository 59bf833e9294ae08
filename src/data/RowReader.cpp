/*
 * Converts an SQLite statement's current row into QVariants. Text cells pass through a per-column
 * cache of eight recent short texts, so a value repeated down a column is decoded from UTF-8 only
 * once.
 */
#include "data/RowReader.h"

#include <sqlite3.h>

#include <cstring>

namespace
{

// A column whose texts rarely come again (an article, a code) stops being
// looked up after these many texts.
const int kTrialTexts = 16;

} // namespace

TRowReader::TRowReader(sqlite3_stmt* statement)
    : m_statement(statement), m_columns(sqlite3_column_count(statement)), m_seen(size_t(m_columns))
{
}

QList<QVariant> TRowReader::read()
{
    QList<QVariant> row(m_columns);
    QVariant* cells = row.data();
    for (int i = 0; i < m_columns; ++i) {
        switch (sqlite3_column_type(m_statement, i)) {
        case SQLITE_INTEGER:
            cells[i] = QVariant(qint64(sqlite3_column_int64(m_statement, i)));
            break;
        case SQLITE_FLOAT:
            cells[i] = QVariant(sqlite3_column_double(m_statement, i));
            break;
        case SQLITE_TEXT:
            cells[i] = text(i);
            break;
        case SQLITE_BLOB:
            cells[i] = QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, i)),
                                           sqlite3_column_bytes(m_statement, i)));
            break;
        default:
            break;
        }
    }
    return row;
}

QVariant TRowReader::text(int column)
{
    const char* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    Column& seen = m_seen[size_t(column)];
    // The first 16 texts are always looked up, and later ones only while hits keep up with misses.
    // Example: 5 hits against 11 misses stop lookups, and since the counters then stop changing,
    // lookups never resume.
    const bool lookUp = seen.hits + seen.misses < kTrialTexts || seen.hits >= seen.misses;
    // Texts over 64 bytes are neither cached nor counted.
    if (!lookUp || size > int(Recent().utf8.size()))
        return QVariant(QString::fromUtf8(utf8, size));
    for (const Recent& recent : seen.recent) {
        if (recent.size == size && std::memcmp(recent.utf8.data(), utf8, size_t(size)) == 0) {
            ++seen.hits;
            return QVariant(recent.text);
        }
    }
    ++seen.misses;
    // A miss overwrites the oldest of the eight entries, and the ring index wraps from 7 back to
    // 0.
    Recent& slot = seen.recent[size_t(seen.next)];
    seen.next = (seen.next + 1) % int(seen.recent.size());
    std::memcpy(slot.utf8.data(), utf8, size_t(size));
    slot.size = size;
    slot.text = QString::fromUtf8(utf8, size);
    return QVariant(slot.text);
}
