#include "data/TextCollationUpgrade.h"

#include "data/SqliteFunctions.h"

#include <sqlite3.h>

#include <stdexcept>

namespace
{

const char kOldClause[] = "COLLATE NOCASE";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs one statement and returns the first column of its first row (empty
// without rows); every row is stepped through.
QString exec(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw Failure(sqlite3_errmsg(db));
    QString first;
    bool gotRow = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!gotRow && sqlite3_column_count(statement) > 0)
            first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        gotRow = true;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw Failure(sqlite3_errmsg(db));
    return first;
}

} // namespace

bool NeedsTextCollationUpgrade(sqlite3* db)
{
    try {
        return exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE instr(sql, '%1') > 0")
                            .arg(QLatin1String(kOldClause)))
                   .toInt() > 0;
    } catch (const Failure&) {
        return false;
    }
}

bool UpgradeTextCollation(sqlite3* db, QString* error)
{
    if (!NeedsTextCollationUpgrade(db))
        return true;
    const QString newClause = QStringLiteral("COLLATE ") + QLatin1String(kTextCollation);
    try {
        exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // The schema text is changed in place: a collation name is no part
            // of how rows are stored, only of the order of the indexes, which
            // are rebuilt right after, inside the same transaction.
            const int version = exec(db, QStringLiteral("PRAGMA schema_version")).toInt();
            exec(db, QStringLiteral("PRAGMA writable_schema=ON"));
            exec(db, QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1', '%2') "
                                    "WHERE instr(sql, '%1') > 0")
                         .arg(QLatin1String(kOldClause), newClause));
            exec(db, QStringLiteral("PRAGMA schema_version=%1").arg(version + 1));
            exec(db, QStringLiteral("PRAGMA writable_schema=RESET")); // off, and the schema read again
            exec(db, QStringLiteral("REINDEX"));
            const QString check = exec(db, QStringLiteral("PRAGMA integrity_check"));
            if (check != QLatin1String("ok"))
                throw Failure(("integrity check: " + check).toStdString());
            exec(db, QStringLiteral("COMMIT"));
        } catch (...) {
            sqlite3_exec(db, "PRAGMA writable_schema=RESET", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "PRAGMA writable_schema=RESET", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const Failure& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}
