#include "data/SearchIndex.h"

#include "data/DbError.h"
#include "data/SubstringSearch.h"

#include <sqlite3.h>

#include <QMutex>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace
{

QMutex progressMutex;
SearchIndexProgress progressReport;

const int kBatchRows = 5000;

// Runs a statement without parameters that returns at most one integer.
qint64 scalar(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    const int step = sqlite3_step(stmt);
    const qint64 value = step == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    return value;
}

void exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DbError(text);
    }
}

bool hasTable(sqlite3* db, const QString& name)
{
    return scalar(db, u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '"_s + name +
                          u"'"_s) > 0;
}

bool hasSearchIndex(sqlite3* db)
{
    return scalar(db, u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '"_s +
                          kSearchTable + u"'"_s) > 0;
}

QString columnList(const QString& prefix)
{
    QStringList names;
    for (const QString& column : SearchColumns())
        names << prefix + column;
    return names.join(u", "_s);
}

void report(qint64 done, qint64 total)
{
    QMutexLocker lock(&progressMutex);
    if (progressReport)
        progressReport(done, total);
}

// How many rows a group may match and still be answered through the index.
// Above it the walk in the catalogue's order finds its 300 rows soon enough
// (it reads about 300 * rows / matches of them).
qint64 candidateLimit(qint64 rows)
{
    return std::clamp<qint64>(qint64(std::sqrt(300.0 * double(rows))), 300, 3000);
}

// Counts the index's rows for a query, up to a limit; one statement for
// every count of a search.
class IndexCounter
{
public:
    explicit IndexCounter(sqlite3* db) : m_db(db)
    {
        const QByteArray text = (u"SELECT count(*) FROM (SELECT rowid FROM "_s + kSearchTable + u" WHERE "_s +
                                 kSearchTable + u" MATCH ?1 AND rowid <= ?3 LIMIT ?2)"_s)
                                    .toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~IndexCounter() { sqlite3_finalize(m_stmt); }
    IndexCounter(const IndexCounter&) = delete;
    IndexCounter& operator=(const IndexCounter&) = delete;

    // limit + 1 when there are more; only rows up to lastRow.
    qint64 countUpTo(const QString& matchQuery, qint64 limit,
                     qint64 lastRow = std::numeric_limits<qint64>::max())
    {
        sqlite3_reset(m_stmt);
        const QByteArray query = matchQuery.toUtf8();
        sqlite3_bind_text(m_stmt, 1, query.constData(), int(query.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(m_stmt, 2, limit + 1);
        sqlite3_bind_int64(m_stmt, 3, lastRow);
        const int step = sqlite3_step(m_stmt);
        const qint64 count = step == SQLITE_ROW ? sqlite3_column_int64(m_stmt, 0) : limit + 1;
        sqlite3_reset(m_stmt);
        return count;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// The program's folds that this SQLite's trigram index does not share, found
// by asking an index in memory (SQLite's tables follow an older Unicode).
FoldGaps findFoldGaps()
{
    FoldGaps gaps;
    sqlite3* memory = nullptr;
    if (sqlite3_open(":memory:", &memory) != SQLITE_OK) {
        sqlite3_close(memory);
        return ProgramFoldsIntoBasicLetters();
    }
    try {
        exec(memory, u"CREATE VIRTUAL TABLE t USING fts5(a, tokenize='trigram')"_s);
        const FoldGaps folds = ProgramFoldsIntoBasicLetters();
        for (auto it = folds.cbegin(); it != folds.cend(); ++it)
            for (QChar other : it.value()) {
                exec(memory, u"DELETE FROM t"_s);
                exec(memory, u"INSERT INTO t VALUES ('"_s + other + u"zz')"_s);
                const QString letter = it.key() == u'\'' ? u"''"_s : QString(it.key());
                if (scalar(memory, u"SELECT count(*) FROM t WHERE t MATCH '\""_s + letter + u"zz\"'"_s) == 0)
                    gaps[it.key()] += other;
            }
    } catch (const DbError&) {
        gaps = ProgramFoldsIntoBasicLetters();
    }
    sqlite3_close(memory);
    return gaps;
}

const FoldGaps& foldGaps()
{
    static const FoldGaps gaps = findFoldGaps();
    return gaps;
}

} // namespace

QStringList SearchIndexStatements()
{
    const QString t = kSearchTable;
    const QString columns = columnList(QString());
    const QString deleteOld = u"INSERT INTO "_s + t + u"("_s + t + u", rowid, "_s + columns +
                              u") VALUES ('delete', old.ToolId, "_s + columnList(u"old."_s) + u");"_s;
    const QString insertNew = u"INSERT INTO "_s + t + u"(rowid, "_s + columns + u") VALUES (new.ToolId, "_s +
                              columnList(u"new."_s) + u");"_s;
    return {
        // Its text comes from tools_sklad itself (external content): only the index is stored.
        u"CREATE VIRTUAL TABLE "_s + t + u" USING fts5("_s + columns +
            u", content='tools_sklad', content_rowid='ToolId', tokenize='trigram')"_s,
        u"CREATE TRIGGER "_s + t + u"_insert AFTER INSERT ON tools_sklad BEGIN "_s + insertNew + u" END"_s,
        u"CREATE TRIGGER "_s + t + u"_delete AFTER DELETE ON tools_sklad BEGIN "_s + deleteOld + u" END"_s,
        u"CREATE TRIGGER "_s + t + u"_update AFTER UPDATE OF ToolId, "_s + columns +
            u" ON tools_sklad BEGIN "_s + deleteOld + u' ' + insertNew + u" END"_s,
    };
}

QString FillSearchIndexStatement()
{
    return u"INSERT INTO "_s + kSearchTable + u'(' + kSearchTable + u") VALUES ('rebuild')"_s;
}

void SetSearchIndexProgress(SearchIndexProgress progress)
{
    QMutexLocker lock(&progressMutex);
    progressReport = std::move(progress);
}

void EnsureSearchIndex(sqlite3* db)
{
    // A file that holds no store (an empty one, say) is left as it is.
    if (sqlite3_db_readonly(db, "main") != 0 || hasSearchIndex(db) || !hasTable(db, u"tools_sklad"_s))
        return;
    exec(db, u"BEGIN IMMEDIATE"_s);
    try {
        if (hasSearchIndex(db)) { // another program was quicker
            exec(db, u"COMMIT"_s);
            return;
        }
        // Triggers left without their table would fail every write; they are made anew.
        for (const char* trigger : {"insert", "delete", "update"})
            exec(db, u"DROP TRIGGER IF EXISTS "_s + kSearchTable + u'_' + QLatin1String(trigger));
        for (const QString& statement : SearchIndexStatements())
            exec(db, statement);
        const qint64 total = scalar(db, u"SELECT count(*) FROM tools_sklad"_s);
        qint64 done = 0;
        qint64 lastId = std::numeric_limits<qint64>::min();
        report(0, total);
        while (done < total) {
            const qint64 batchEnd =
                scalar(db, u"SELECT max(ToolId) FROM (SELECT ToolId FROM tools_sklad WHERE ToolId > "_s +
                               QString::number(lastId) + u" ORDER BY ToolId LIMIT "_s +
                               QString::number(kBatchRows) + u')');
            exec(db, u"INSERT INTO "_s + kSearchTable + u"(rowid, "_s + columnList(QString()) +
                         u") SELECT ToolId, "_s + columnList(QString()) +
                         u" FROM tools_sklad WHERE ToolId > "_s + QString::number(lastId) +
                         u" AND ToolId <= "_s + QString::number(batchEnd));
            if (batchEnd <= lastId)
                break;
            done = scalar(db,
                          u"SELECT count(*) FROM tools_sklad WHERE ToolId <= "_s + QString::number(batchEnd));
            lastId = batchEnd;
            report(done, total);
        }
        exec(db, u"COMMIT"_s);
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QString UseSearchIndex(sqlite3* db, const QString& sql)
{
    if (!sql.contains(u" LIKE "_s, Qt::CaseInsensitive))
        return sql;
    if (!hasSearchIndex(db))
        return sql;
    IndexCounter counter(db);
    const auto occurs = [&counter](const QString& spelling) {
        QString query = spelling;
        query.replace(u'"', u"\"\""_s);
        return counter.countUpTo(u'"' + query + u'"', 0) > 0;
    };
    const std::vector<SearchGroup> groups = FindSearchGroups(sql, foldGaps(), occurs);
    if (groups.empty())
        return sql;
    const qint64 rows = scalar(db, u"SELECT max(ToolId) FROM tools_sklad"_s);
    const qint64 limit = candidateLimit(rows);
    // A large catalogue is sampled in its first quarter: the choice only
    // decides the speed, and counting a broad group in full would cost more
    // than the walk it saves.
    const int sampleShare = rows >= 20000 ? 4 : 1;
    const SearchGroup* best = nullptr;
    qint64 bestCount = limit + 1;
    for (const SearchGroup& group : groups) {
        const qint64 count =
            sampleShare * counter.countUpTo(group.matchQuery, limit / sampleShare, rows / sampleShare);
        if (count < bestCount) {
            best = &group;
            bestCount = count;
        }
    }
    if (!best || bestCount > limit)
        return sql;
    return RestrictToSearchIndex(sql, *best, kSearchTable);
}
