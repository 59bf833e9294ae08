#pragma once

#include <QString>

#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// What a file offers substring search, as read at one schema version.
struct SearchSchema {
    qint64 version = -1; // -1 until read
    bool index = false;
    bool padded = false;
    bool stockOrder = false; // the stock order index with the filter columns
};

// The statements a substring search runs before its query, prepared once for
// a connection: preparing them anew costs as much as a query that finds few
// tools. Their texts never hold what was typed (that is bound), so the same
// statements serve every keystroke. SQLite prepares a statement again by
// itself after a schema change; what the search read of the schema is kept
// with the version it was read at.
class TSearchStatements
{
public:
    explicit TSearchStatements(sqlite3* db) : m_db(db) {}
    ~TSearchStatements();
    TSearchStatements(const TSearchStatements&) = delete;
    TSearchStatements& operator=(const TSearchStatements&) = delete;

    sqlite3* db() const { return m_db; }
    // The statement for sql, reset and with no values bound. Throws DbError
    // when it cannot be prepared.
    sqlite3_stmt* statement(const QString& sql);

    SearchSchema schema;
    bool termsTable = false; // the connection's table of the index's terms is made

private:
    sqlite3* m_db;
    std::vector<std::pair<QString, sqlite3_stmt*>> m_statements;
};
