#include "data/SearchStatements.h"

#include "data/DbError.h"

#include <sqlite3.h>

namespace
{

// A filter with many pieces gives a sample statement of its own shape; the
// least recently made go first.
const size_t kMaxStatements = 32;

} // namespace

TSearchStatements::~TSearchStatements()
{
    for (const auto& [sql, stmt] : m_statements)
        sqlite3_finalize(stmt);
}

sqlite3_stmt* TSearchStatements::statement(const QString& sql)
{
    for (const auto& [known, stmt] : m_statements) {
        if (known == sql) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            return stmt;
        }
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    if (m_statements.size() >= kMaxStatements) {
        sqlite3_finalize(m_statements.front().second);
        m_statements.erase(m_statements.begin());
    }
    m_statements.emplace_back(sql, stmt);
    return stmt;
}
