#include "data/SearchIndex.h"

#include "data/DbError.h"
#include "data/SearchStatements.h"
#include "data/SqliteExec.h"
#include "data/StockOrderIndex.h"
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

// Every value is indexed with two padding characters after it, so each
// occurrence of one or two letters starts a trigram: the index then also
// answers runs shorter than a trigram, by the trigrams they begin.
const QString kPadding = u"char(31, 31)"_s;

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

bool hasTable(sqlite3* db, const QString& name)
{
    return scalar(db, u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '"_s + name +
                          u"'"_s) > 0;
}

QString searchTableCount()
{
    return u"(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '"_s + kSearchTable +
           u"')"_s;
}

// Whether the index holds padded values (an index from before the padding
// answers trigrams only).
QString paddedTriggerCount()
{
    return u"(SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = '"_s + kSearchTable +
           u"_insert' AND instr(sql, '"_s + kPadding + u"') > 0)"_s;
}

bool hasPaddedSearchIndex(sqlite3* db)
{
    return scalar(db, u"SELECT "_s + paddedTriggerCount()) > 0;
}

// Resets a statement of the cache once read, so none stays active.
class Reading
{
public:
    explicit Reading(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Reading() { sqlite3_reset(m_stmt); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    // The first row's integers, or throws DbError when the statement fails.
    std::vector<qint64> row(sqlite3* db, int columns) const
    {
        const int step = sqlite3_step(m_stmt);
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
        std::vector<qint64> values(size_t(columns), 0);
        for (int i = 0; step == SQLITE_ROW && i < columns; ++i)
            values[size_t(i)] = sqlite3_column_int64(m_stmt, i);
        return values;
    }

private:
    sqlite3_stmt* m_stmt;
};

// What a search may use. The schema is read again only when its version
// has changed; the keys' range on every search, as rows come and go.
struct SearchSetup {
    SearchSchema schema;
    qint64 firstToolId = 0;
    qint64 lastToolId = 0;
};

SearchSchema readSchema(TSearchStatements& statements, qint64 version)
{
    sqlite3_stmt* stmt =
        statements.statement(u"SELECT "_s + searchTableCount() + u" + 2 * "_s + paddedTriggerCount() +
                             u" + 4 * (SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql = "_s +
                             SqlLiteral(StockOrderIndexStatement()) + u')');
    const qint64 flags = Reading(stmt).row(statements.db(), 1).front();
    return {version, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
}

SearchSetup searchSetup(TSearchStatements& statements)
{
    sqlite3_stmt* stmt = statements.statement(
        u"SELECT (SELECT schema_version FROM pragma_schema_version), (SELECT min(ToolId) FROM tools_sklad), "
        u"(SELECT max(ToolId) FROM tools_sklad)"_s);
    const std::vector<qint64> values = Reading(stmt).row(statements.db(), 3);
    if (statements.schema.version != values[0])
        statements.schema = readSchema(statements, values[0]);
    return {statements.schema, values[1], values[2]};
}

QString columnList(const QString& prefix)
{
    QStringList names;
    for (const QString& column : SearchColumns())
        names << prefix + column;
    return names.join(u", "_s);
}

QString paddedList(const QString& prefix)
{
    QStringList values;
    for (const QString& column : SearchColumns())
        values << prefix + column + u" || "_s + kPadding;
    return values.join(u", "_s);
}

// The index's terms by column, to look up the trigrams a short run begins;
// a table of the connection, not of the file.
const QString kTermsTable = u"temp.tools_sklad_search_terms"_s;

void report(qint64 done, qint64 total)
{
    QMutexLocker lock(&progressMutex);
    if (progressReport)
        progressReport(done, total);
}

// How many rows a group may match and still be answered through the index
// (fetching each of them, then sorting). Above it the walk in the
// statement's order finds its 300 rows soon enough: it reads about
// 300 * rows / matches of them. A walk in the stock order that tests the
// article on the index alone costs about a fifteenth of one that fetches
// every tool it passes.
qint64 candidateLimit(qint64 rows, bool walkTestsOnIndex)
{
    const double perFetchedRow = walkTestsOnIndex ? 300.0 / 15 : 300.0;
    return std::clamp<qint64>(qint64(std::sqrt(perFetchedRow * double(rows))), 300, 3000);
}

bool walksStockOrder(const QString& sql)
{
    return sql.contains(u" ORDER BY D DESC, RL DESC, FL DESC, L DESC, R1 DESC, PA DESC, P DESC, Z DESC, "
                        u"PlnR ASC, RROt ASC"_s);
}

void bindText(sqlite3_stmt* stmt, int parameter, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The index's rows for a query, in key order.
class IndexRows
{
public:
    explicit IndexRows(TSearchStatements& statements) : m_statements(statements) {}
    ~IndexRows()
    {
        for (const auto& [expression, stmt] : m_own)
            sqlite3_finalize(stmt);
    }
    IndexRows(const IndexRows&) = delete;
    IndexRows& operator=(const IndexRows&) = delete;

    // At most limit + 1 keys (limit + 1 tells there are more). Keys come in
    // order; when more than sampleLimit come up to sampleEnd, the rest is
    // not read and limit + 1 is returned. The query is its text, bound, or
    // else an SQL expression giving it.
    std::vector<qint64> upTo(const QString& text, const QString& expression, qint64 limit,
                             qint64 sampleEnd = std::numeric_limits<qint64>::max(),
                             qint64 sampleLimit = std::numeric_limits<qint64>::max())
    {
        sqlite3_stmt* stmt = text.isEmpty() ? statement(expression) : m_statements.statement(query(u"?1"_s));
        Reading reading(stmt);
        if (!text.isEmpty())
            bindText(stmt, 1, text);
        sqlite3_bind_int64(stmt, 2, limit + 1);
        std::vector<qint64> keys;
        int step = SQLITE_ROW;
        bool more = false;
        while (!more && (step = sqlite3_step(stmt)) == SQLITE_ROW) {
            keys.push_back(sqlite3_column_int64(stmt, 0));
            more = keys.back() <= sampleEnd && qint64(keys.size()) > sampleLimit;
        }
        if (more || (step != SQLITE_ROW && step != SQLITE_DONE)) // an error narrows nothing
            keys.assign(size_t(limit + 1), 0);
        return keys;
    }

private:
    static QString query(const QString& expression)
    {
        return u"SELECT rowid FROM "_s + kSearchTable + u" WHERE "_s + kSearchTable + u" MATCH "_s +
               expression + u" LIMIT ?2"_s;
    }

    // An expression that looks up short runs holds what was typed: prepared for this search only.
    sqlite3_stmt* statement(const QString& expression)
    {
        for (const auto& [known, stmt] : m_own)
            if (known == expression)
                return stmt;
        const QByteArray text = query(expression).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_statements.db(), text.constData(), int(text.size()), &stmt, nullptr) !=
            SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_statements.db())));
        m_own.emplace_back(expression, stmt);
        return stmt;
    }

    TSearchStatements& m_statements;
    std::vector<std::pair<QString, sqlite3_stmt*>> m_own;
};

// Whether the connection has the table of the index's terms (made on first use).
bool hasTermsTable(TSearchStatements& statements)
{
    if (!statements.termsTable)
        statements.termsTable = sqlite3_exec(statements.db(),
                                             (u"CREATE VIRTUAL TABLE IF NOT EXISTS "_s + kTermsTable +
                                              u" USING fts5vocab(main, "_s + kSearchTable + u", 'col')"_s)
                                                 .toUtf8()
                                                 .constData(),
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
    return statements.termsTable;
}

// The SQL expression giving the FTS5 query for a short run in a column: the
// index's trigrams of that column that begin with the run, found while the
// statement runs, so it sees the rows as the statement does. A run no value
// holds gives a phrase no padded value holds either.
QString shortRunTerms(const QString& column, const QString& run)
{
    const QString folded = SqlLiteral(run.toCaseFolded());
    return u"(SELECT coalesce('(' || group_concat('\"' || replace(term, '\"', '\"\"') || '\"', ' OR ') || "
           u"')', '\"' || char(31, 31, 31) || '\"') FROM "_s +
           kTermsTable + u" WHERE term >= "_s + folded + u" AND term <= "_s + folded +
           u" || char(1114111) AND col = "_s + SqlLiteral(column) + u')';
}

// Whether a short run is common enough in a column that the walk in the
// statement's order is the quicker way: judged on the first rows.
bool commonInSample(TSearchStatements& statements, const QString& column, const QString& run, qint64 rows,
                    qint64 limit)
{
    const qint64 sample = 100;
    sqlite3_stmt* stmt = statements.statement(u"SELECT count(*) FROM (SELECT "_s + column +
                                              u" AS v FROM tools_sklad ORDER BY ToolId LIMIT "_s +
                                              QString::number(sample) + u") WHERE v LIKE ?1"_s);
    Reading reading(stmt);
    bindText(stmt, 1, u'%' + run + u'%');
    const qint64 found = reading.row(statements.db(), 1).front();
    return found * std::max<qint64>(rows, sample) / sample > limit;
}

// Whether a group of conditions holds on enough of the catalogue that the
// walk in the statement's order finds its rows sooner than the index would:
// judged on fifty rows spread over the keys (neighbouring rows often
// share an article's beginning).
bool groupCommonInSample(TSearchStatements& statements, const QString& group, qint64 firstRow, qint64 rows,
                         qint64 limit)
{
    const int sample = 50;
    static const QString keys = [] {
        QStringList parameters;
        for (int i = 1; i <= sample; ++i)
            parameters << u'?' + QString::number(i);
        return parameters.join(u", "_s);
    }();
    const BoundLiterals condition = BindLiterals(group, sample + 1);
    sqlite3_stmt* stmt =
        statements.statement(u"SELECT count(*), coalesce(sum("_s + condition.sql +
                             u"), 0) FROM tools_sklad WHERE tools_sklad.ToolId IN ("_s + keys + u')');
    Reading reading(stmt);
    for (int i = 0; i < sample; ++i)
        sqlite3_bind_int64(stmt, i + 1, firstRow + (rows - firstRow) * i / (sample - 1));
    for (int i = 0; i < condition.values.size(); ++i)
        bindText(stmt, sample + 1 + i, condition.values[i]);
    const std::vector<qint64> counts = reading.row(statements.db(), 2);
    const qint64 sampled = counts[0];
    const qint64 found = counts[1];
    // Only a clear case: near the limit fifty rows tell too little, and the index's count decides.
    return sampled > 0 && found * rows / sampled > 4 * limit;
}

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
        ExecSqlite(memory, u"CREATE VIRTUAL TABLE t USING fts5(a, tokenize='trigram')"_s);
        const FoldGaps folds = ProgramFoldsIntoBasicLetters();
        for (auto it = folds.cbegin(); it != folds.cend(); ++it)
            for (QChar other : it.value()) {
                ExecSqlite(memory, u"DELETE FROM t"_s);
                ExecSqlite(memory, u"INSERT INTO t VALUES ('"_s + other + u"zz')"_s);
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
                              u") VALUES ('delete', old.ToolId, "_s + paddedList(u"old."_s) + u");"_s;
    const QString insertNew = u"INSERT INTO "_s + t + u"(rowid, "_s + columns + u") VALUES (new.ToolId, "_s +
                              paddedList(u"new."_s) + u");"_s;
    return {
        // Its text comes from tools_sklad itself (external content): only the index is stored. The
        // index holds the values padded, so it is filled by the statements here, never by 'rebuild'.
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
    return u"INSERT INTO "_s + kSearchTable + u"(rowid, "_s + columnList(QString()) + u") SELECT ToolId, "_s +
           paddedList(QString()) + u" FROM tools_sklad"_s;
}

void ReportSearchIndexProgress(qint64 done, qint64 total)
{
    report(done, total);
}

void SetSearchIndexProgress(SearchIndexProgress progress)
{
    QMutexLocker lock(&progressMutex);
    progressReport = std::move(progress);
}

namespace
{

// Drops an index from before the padding, with its triggers, and builds the
// index anew in batches, reporting progress.
void buildSearchIndex(sqlite3* db)
{
    // Triggers left without their table would fail every write; they are made anew.
    for (const char* trigger : {"insert", "delete", "update"})
        ExecSqlite(db, u"DROP TRIGGER IF EXISTS "_s + kSearchTable + u'_' + QLatin1String(trigger));
    ExecSqlite(db, u"DROP TABLE IF EXISTS "_s + kSearchTable);
    for (const QString& statement : SearchIndexStatements())
        ExecSqlite(db, statement);
    const qint64 total = scalar(db, u"SELECT count(*) FROM tools_sklad"_s);
    qint64 done = 0;
    qint64 lastId = std::numeric_limits<qint64>::min();
    report(0, total);
    while (done < total) {
        const qint64 batchEnd =
            scalar(db, u"SELECT max(ToolId) FROM (SELECT ToolId FROM tools_sklad WHERE ToolId > "_s +
                           QString::number(lastId) + u" ORDER BY ToolId LIMIT "_s +
                           QString::number(kBatchRows) + u')');
        ExecSqlite(db, FillSearchIndexStatement() + u" WHERE ToolId > "_s + QString::number(lastId) +
                           u" AND ToolId <= "_s + QString::number(batchEnd));
        if (batchEnd <= lastId)
            break;
        done = scalar(db, u"SELECT count(*) FROM tools_sklad WHERE ToolId <= "_s + QString::number(batchEnd));
        lastId = batchEnd;
        report(done, total);
    }
}

bool upToDate(sqlite3* db)
{
    return hasPaddedSearchIndex(db) && HasCurrentStockOrderIndex(db);
}

} // namespace

void EnsureSearchIndex(sqlite3* db)
{
    // A file that holds no store (an empty one, say) is left as it is.
    if (sqlite3_db_readonly(db, "main") != 0 || !hasTable(db, u"tools_sklad"_s) || upToDate(db))
        return;
    ExecSqlite(db, u"BEGIN IMMEDIATE"_s);
    try {
        if (!HasCurrentStockOrderIndex(db))
            RebuildStockOrderIndex(db);
        if (!hasPaddedSearchIndex(db)) // another program may have been quicker
            buildSearchIndex(db);
        ExecSqlite(db, u"COMMIT"_s);
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QString UseSearchIndex(sqlite3* db, const QString& sql, bool listRows)
{
    TSearchStatements statements(db);
    return UseSearchIndex(statements, sql, listRows);
}

QString UseSearchIndex(TSearchStatements& statements, const QString& sql, bool listRows)
{
    if (!sql.contains(u" LIKE "_s, Qt::CaseInsensitive))
        return sql;
    // Most statements hold no group the index could answer, which their text tells.
    const ShortRunExpression anyRun = [](const QString&, const QString&) { return u"?"_s; };
    const std::vector<SearchGroup> candidates = FindSearchGroups(sql, foldGaps(), {}, anyRun);
    if (candidates.empty())
        return sql;
    const SearchSetup setup = searchSetup(statements);
    if (!setup.schema.index)
        return sql;
    const qint64 rows = setup.lastToolId;
    const bool stockOrder = walksStockOrder(sql) && setup.schema.stockOrder;
    const auto limitFor = [&](const QString& column) {
        return candidateLimit(rows, stockOrder && column == u"Article"_s);
    };
    IndexRows index(statements);
    const auto occurs = [&index](const QString& spelling) {
        QString query = spelling;
        query.replace(u'"', u"\"\""_s);
        return !index.upTo(u'"' + query + u'"', {}, 0, std::numeric_limits<qint64>::min()).empty();
    };
    ShortRunExpression shortRun;
    if (setup.schema.padded && hasTermsTable(statements))
        shortRun = [&](const QString& column, const QString& run) {
            return commonInSample(statements, column, run, rows, limitFor(column))
                       ? QString()
                       : shortRunTerms(column, run);
        };
    // A group that a sample of the catalogue shows to be common is left to the
    // walk before the index is asked anything about it: asking costs more
    // than the walk then does.
    std::vector<SearchGroup> groups;
    for (const SearchGroup& candidate : candidates) {
        const QString text = sql.mid(candidate.begin, candidate.end - candidate.begin);
        if (groupCommonInSample(statements, text, setup.firstToolId, rows, limitFor(candidate.column)))
            continue;
        const QString where = u" WHERE "_s;
        for (SearchGroup group : FindSearchGroups(where + text, foldGaps(), occurs, shortRun)) {
            group.begin += candidate.begin - where.size();
            group.end += candidate.begin - where.size();
            groups.push_back(group);
        }
    }
    if (groups.empty())
        return sql;
    // The index is read once per group, stopping past its limit or as soon
    // as the first quarter of a large catalogue shows the group to be broad:
    // reading a broad group in full would cost more than the walk it saves.
    // The rows it lists are given to the statement, which then does not ask
    // the index again.
    const int sampleShare = rows >= 20000 ? 4 : 1;
    const SearchGroup* best = nullptr;
    std::vector<qint64> bestRows;
    for (const SearchGroup& group : groups) {
        const qint64 limit = limitFor(group.column);
        std::vector<qint64> found = index.upTo(group.matchQuery, group.matchExpression, limit,
                                               rows / sampleShare, limit / sampleShare);
        if (qint64(found.size()) <= limit && (!best || found.size() < bestRows.size())) {
            best = &group;
            bestRows = std::move(found);
        }
    }
    if (!best)
        return sql;
    if (!listRows)
        return RestrictToSearchIndex(sql, *best, kSearchTable);
    return RestrictToRows(sql, *best, bestRows);
}
