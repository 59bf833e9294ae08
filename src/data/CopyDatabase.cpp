/*
 * Copies a store between a SQLite file and a PostgreSQL server, in either direction. CopyDatabase
 * opens the source, freezes it in one read transaction and checks that its tables and columns are
 * exactly a store's. It then hands the source to copyToServer or copyToFile; both lay down the
 * schema, run copyRows and build the search index inside the target's single transaction. copyRows
 * drives one TableCopier per store table, which pages rows out of the source, checks each value
 * against its column's kind, writes them in multi-row INSERTs and then carries the key numbering
 * over. Every failure surfaces as a DbError that CopyDatabase turns into the returned text.
 */
#include "data/CopyDatabase.h"

#include "data/DatabaseLocation.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DbQuery.h"
#include "data/KeyNumbering.h"
#include "data/NewDatabaseFile.h"
#include "data/PgSchema.h"
#include "data/PgSearchIndex.h"
#include "data/Schema.h"
#include "data/SearchIndex.h"
#include "data/StoreTables.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <limits>

namespace
{

// Rows read from the source at a time: the memory stays small on a large
// store, and the progress moves.
const int kPageRows = 2000;
// Values bound to one INSERT of several rows (the engines take many more).
const int kValuesPerInsert = 2000;

bool onServer(const TDbConnection& con)
{
    return con.engine() == DbEngine::PostgreSql;
}

// Lists the tables from the engine's own catalogue; both queries name the column Name, so one loop
// reads either. On the server only ordinary and partitioned tables of the current schema count.
QStringList tablesOf(TDbConnection& con)
{
    TDbQuery q(&con);
    q.setSql(onServer(con) ? QStringLiteral("SELECT c.relname AS Name FROM pg_class c JOIN pg_namespace n ON "
                                            "n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p') AND "
                                            "n.nspname = current_schema()")
                           : QStringLiteral("SELECT name AS Name FROM sqlite_master WHERE type = 'table'"));
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.asString(QStringLiteral("Name"));
    return names;
}

// Tables the engine or the program keeps by itself: the target makes its own.
bool isDerivedTable(const QString& name)
{
    return name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive) ||
           name.startsWith(kSearchTable, Qt::CaseInsensitive);
}

// Case-insensitive lookup in the store's table list; nullptr for a name the store does not have.
const StoreTable* storeTable(const QString& name)
{
    for (const StoreTable& table : StoreTables())
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

// Sorts each source table into known, derived (skipped) or foreign, comparing in lower case.
// Missing store tables are checked first, so a file lacking any of them gets the "not a store"
// message even when it also holds foreign tables.
void checkSourceTables(TDbConnection& source)
{
    QStringList foreign;
    QSet<QString> present;
    for (const QString& name : tablesOf(source)) {
        if (isDerivedTable(name))
            continue;
        if (storeTable(name))
            present << name.toLower();
        else
            foreign << name;
    }
    QStringList missing;
    for (const StoreTable& table : StoreTables())
        if (!present.contains(table.name.toLower()))
            missing << table.name;
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("The source is not a store: it has no table %1")
                          .arg(missing.join(QStringLiteral(", "))));
    if (!foreign.isEmpty())
        throw DbError(
            QStringLiteral("The source holds tables that are not part of a store and would be lost: "
                           "%1. Move their rows by hand and drop them first.")
                .arg(foreign.join(QStringLiteral(", "))));
}

// The store's columns the source has, in the source's order. A column the
// store does not know is refused: the copy would lose it.
std::vector<const StoreColumn*> sourceColumns(TDbConnection& source, const StoreTable& table)
{
    TDbQuery q(&source);
    q.setSql(QStringLiteral("SELECT TOP 1 * FROM ") + table.name);
    q.open();
    std::vector<const StoreColumn*> columns;
    for (const QString& field : q.fieldNames()) {
        const StoreColumn* column = table.column(field);
        if (!column)
            throw DbError(QStringLiteral("The column %1 of the table %2 is not part of a store and would be "
                                         "lost. Move its values by hand and drop it first.")
                              .arg(field, table.name));
        columns.push_back(column);
    }
    // The key must be among the columns, because run pages by it and m_keyIndex is looked up in
    // this same list.
    const bool hasKey = std::any_of(columns.begin(), columns.end(), [&](const StoreColumn* column) {
        return column->name == table.keyColumn();
    });
    if (table.keyKind != KeyKind::None && !hasKey)
        throw DbError(QStringLiteral("The table %1 has no column %2").arg(table.name, table.keyColumn()));
    return columns;
}

qint64 rowCount(TDbConnection& con, const QString& table)
{
    TDbQuery q(&con);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS Cnt FROM ") + table);
    q.open();
    return q.asInteger(QStringLiteral("Cnt"));
}

// With a prefix the names become numbered parameters instead: prefix ":p3_" over three columns
// gives ":p3_0, :p3_1, :p3_2", the names bindValue later fills without the colon.
QString columnList(const std::vector<const StoreColumn*>& columns, const QString& prefix = QString())
{
    QStringList names;
    for (size_t i = 0; i < columns.size(); ++i)
        names << (prefix.isEmpty() ? columns[i]->name : prefix + QString::number(i));
    return names.join(QStringLiteral(", "));
}

[[noreturn]] void badValue(const StoreTable& table, const StoreColumn& column, const QVariant& key,
                           const QVariant& value, const char* what)
{
    throw DbError(QStringLiteral("The value \"%1\" of %2.%3 (row %4) is not %5; nothing was copied")
                      .arg(TDbQuery::toText(value), table.name, column.name, TDbQuery::toText(key),
                           QString::fromLatin1(what)));
}

// Bool counts as a number here, so a boolean held as a real bool or as 0/1 both pass the Boolean
// check.
bool isNumber(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double ||
           type == QMetaType::Bool || type == QMetaType::ULongLong || type == QMetaType::UInt;
}

// Binds one source value by the kind of its column, so that each engine
// stores it in its own way. A value that does not read as its kind stops the
// copy: it would be changed on the way.
void bindValue(TDbQuery& insert, const QString& parameter, const StoreTable& table, const StoreColumn& column,
               const QVariant& key, const QVariant& value)
{
    const bool null = value.isNull();
    bool ok = true;
    switch (column.kind) {
    // Read both as a double and as an integer, and refused unless the two agree: 42.0 passes as
    // 42, 3.5 fails because its integer reading differs, and text that is no number fails the
    // double reading.
    case ColumnKind::Integer: {
        qint64 n = 0;
        if (!null) {
            const double d = value.toDouble(&ok);
            n = value.toLongLong();
            ok = ok && double(n) == d;
        }
        if (!ok)
            badValue(table, column, key, value, "a whole number");
        insert.setInteger(parameter, null ? std::nullopt : std::optional<qint64>(n));
        return;
    }
    case ColumnKind::Float: {
        const double d = null ? 0 : value.toDouble(&ok);
        if (!ok)
            badValue(table, column, key, value, "a number");
        insert.setFloat(parameter, null ? std::nullopt : std::optional<double>(d));
        return;
    }
    // A byte array is refused: it would not come through as text.
    case ColumnKind::Text:
        if (value.typeId() == QMetaType::QByteArray)
            badValue(table, column, key, value, "text");
        if (null)
            insert.setNull(parameter);
        else
            insert.setString(parameter, TDbQuery::toText(value));
        return;
    // Numbers bind as nonzero-is-true, text only as "true" or "false" in any case: 2 gives true,
    // "False" gives false, and "yes" stops the copy.
    case ColumnKind::Boolean: {
        const QString text = value.toString().toLower();
        if (!null && !isNumber(value) && text != QLatin1String("true") && text != QLatin1String("false"))
            badValue(table, column, key, value, "true or false");
        if (null)
            insert.setNull(parameter);
        else
            insert.setBoolean(parameter,
                              isNumber(value) ? value.toLongLong() != 0 : text == QLatin1String("true"));
        return;
    }
    // A QDateTime is taken as it is; anything else goes through TDbQuery::toDateTime, and only a
    // non-null value must come out valid.
    case ColumnKind::DateTime: {
        const QDateTime moment =
            value.typeId() == QMetaType::QDateTime ? value.toDateTime() : TDbQuery::toDateTime(value);
        if (!null && !moment.isValid())
            badValue(table, column, key, value, "a date and time");
        insert.setDate(parameter, moment);
        return;
    }
    }
}

class TableCopier
{
public:
    // m_columns is declared before m_batchRows, so it is filled when the division reads its size.
    // m_batchRows keeps one INSERT within kValuesPerInsert values: 7 columns give 2000 / 7 = 285
    // rows (1995 values), and a table of more than 2000 columns still gets one row. m_keyIndex
    // stays -1 when no column is the key.
    TableCopier(TDbConnection& source, TDbConnection& target, const StoreTable& table)
        : m_source(source), m_table(table), m_columns(sourceColumns(source, table)),
          m_batchRows(std::max(1, kValuesPerInsert / int(m_columns.size()))), m_batch(&target),
          m_rest(&target)
    {
        m_batch.setSql(insertStatement(m_batchRows));
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i]->name.compare(table.keyColumn(), Qt::CaseInsensitive) == 0)
                m_keyIndex = int(i);
    }

    void run(const CopyProgress& progress)
    {
        // The count runs inside the same snapshot as the pages, so the total checked at the end is
        // the one the pages read.
        const qint64 total = rowCount(m_source, m_table.name);
        qint64 done = 0;
        TDbQuery page(&m_source);
        // Keyset paging: each page asks for the next kPageRows keys above the last one read, so no
        // page rereads or skips a row, and the loop ends at the first empty page.
        if (m_table.hasIntegerKey()) {
            // Page by page in key order, each page after the last key read.
            const QString select = QStringLiteral("SELECT TOP %1 %2 FROM %3")
                                       .arg(kPageRows)
                                       .arg(columnList(m_columns), m_table.name);
            const QString order = QStringLiteral(" ORDER BY ") + m_table.keyColumn();
            page.setSql(select + order);
            page.open();
            const QString after =
                select + QStringLiteral(" WHERE %1 > :pLast").arg(m_table.keyColumn()) + order;
            while (!page.isEmpty()) {
                done += insertRows(page);
                // The full count is reported once after the loop, so the page that finishes a
                // table is not reported twice.
                if (progress && done < total)
                    progress(m_table.name, done, total);
                // The last row holds the page's highest key because the page is ordered by it.
                const qint64 last = page.valueAt(page.recordCount() - 1, m_keyIndex).toLongLong();
                page.setSql(after);
                page.setInteger(QStringLiteral("pLast"), last);
                page.open();
            }
        } else {
            // Without an integer key there is no order to page by, and the whole table is read in
            // one query.
            page.setSql(QStringLiteral("SELECT %1 FROM %2").arg(columnList(m_columns), m_table.name));
            page.open();
            done += insertRows(page);
        }
        // Any difference between the rows read and COUNT(*) stops the copy rather than leaving a
        // partial table in the target.
        if (done != total)
            throw DbError(QStringLiteral("The table %1 gave %2 rows of %3 (was it changed meanwhile?)")
                              .arg(m_table.name)
                              .arg(done)
                              .arg(total));
        if (progress)
            progress(m_table.name, done, total);
    }

private:
    // An INSERT of rows rows at once: a round trip to the server per row
    // would make a large store take minutes.
    QString insertStatement(int rows) const
    {
        QStringList tuples;
        for (int row = 0; row < rows; ++row)
            tuples << QLatin1Char('(') + columnList(m_columns, QStringLiteral(":p%1_").arg(row)) +
                          QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(m_table.name, columnList(m_columns), tuples.join(QStringLiteral(", ")));
    }

    qint64 insertRows(const TDbQuery& page)
    {
        const int count = page.recordCount();
        // Full batches reuse the prepared m_batch; only a shorter tail builds a statement of its
        // own size. With 285 rows per batch, a page of 2000 rows makes seven full INSERTs and one
        // of 5 rows.
        for (int start = 0; start < count; start += m_batchRows) {
            const int rows = std::min(m_batchRows, count - start);
            TDbQuery& insert = rows == m_batchRows ? m_batch : m_rest;
            if (&insert == &m_rest)
                m_rest.setSql(insertStatement(rows));
            for (int row = 0; row < rows; ++row) {
                const int from = start + row;
                // The key only labels the row in an error text; a table without a key column uses
                // the row's 1-based position in its page.
                const QVariant key = m_keyIndex >= 0 ? page.valueAt(from, m_keyIndex) : QVariant(from + 1);
                const QString prefix = QStringLiteral("p%1_").arg(row);
                for (size_t i = 0; i < m_columns.size(); ++i)
                    bindValue(insert, prefix + QString::number(i), m_table, *m_columns[i], key,
                              page.valueAt(from, int(i)));
            }
            // An INSERT that reports fewer affected rows than were bound stops the copy.
            if (insert.execSql() != rows)
                throw DbError(
                    QStringLiteral("The table %1 took fewer rows than it was given").arg(m_table.name));
        }
        return count;
    }

    TDbConnection& m_source;
    const StoreTable& m_table;
    std::vector<const StoreColumn*> m_columns;
    int m_batchRows;
    TDbQuery m_batch; // m_batchRows rows
    TDbQuery m_rest;  // the rows left over at the end of a page
    int m_keyIndex = -1;
};

// Copies every table into the target's open transaction, whose schema is
// there already, and carries the numbering of the keys over.
void copyRows(TDbConnection& source, TDbConnection& target, const CopyProgress& progress)
{
    // Tables go in StoreTables() order. After an integer-keyed table, the target's numbering
    // continues from the source's highest given key.
    for (const StoreTable& table : StoreTables()) {
        TableCopier(source, target, table).run(progress);
        if (table.hasIntegerKey())
            ContinueKeyNumbering(target, table, HighestGivenKey(source, table));
    }
}

// The source in one snapshot: rows written meanwhile by a workstation are
// either all in the copy or not at all.
void beginSnapshot(TDbConnection& source)
{
    source.startTransaction();
    // On the server the isolation must be set as the first statement of the transaction, before
    // any read, or the server refuses it; REPEATABLE READ then holds one snapshot for every later
    // query.
    if (onServer(source))
        source.execDirect(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
}

void copyToFile(TDbConnection& source, const QString& fileName, const CopyProgress& progress, QString& error)
{
    // The schema, the rows and the search index are all written inside the callback
    // BuildNewDatabaseFile runs, and the text it returns becomes CopyDatabase's result.
    error = BuildNewDatabaseFile(fileName, [&](TDbConnection& target) {
        for (const QString& statement : SchemaTableStatements())
            target.execDirect(statement);
        copyRows(source, target, progress);
        // Built over the rows at once: quicker than row by row through its triggers.
        for (const QString& statement : SearchIndexStatements())
            target.execDirect(statement);
        target.execDirect(FillSearchIndexStatement());
    });
}

void copyToServer(TDbConnection& source, const QString& connectionString, const CopyProgress& progress)
{
    TDbConnection target;
    // Exclusive: no workstation may use the store before it is complete.
    target.openServer(connectionString, true);
    // Everything from the emptiness check to ANALYZE runs in this one transaction, so a failure at
    // any step leaves the database as it was.
    target.startTransaction();
    try {
        // Any relation at all counts as not empty; the message names at most five, so eight
        // relations show five names followed by ", ...".
        const QStringList present = ServerDatabaseRelations(target);
        if (!present.isEmpty())
            throw DbError(
                QStringLiteral("The target database is not empty and is left as it is (it holds %1)")
                    .arg(present.mid(0, 5).join(QStringLiteral(", ")) +
                         (present.size() > 5 ? QStringLiteral(", ...") : QString())));
        for (const QString& statement : PgSchemaTableStatements())
            target.execDirect(statement);
        copyRows(source, target, progress);
        for (const QString& statement : PgSearchIndexStatements())
            target.execDirect(statement);
        // The planner weighs the search indexes by the statistics of their
        // expressions, which a fresh table does not have yet.
        target.execDirect(QStringLiteral("ANALYZE"));
        target.commit();
    } catch (...) {
        // The rollback is guarded because commit clears the transaction flag before it throws on a
        // spoilt transaction.
        if (target.inTransaction())
            target.rollback();
        throw;
    }
}

} // namespace

QString CopyDatabase(const DatabaseLocation& from, const DatabaseLocation& to, const CopyProgress& progress)
{
    const QString fromText = DatabaseLocationText(from);
    const QString toText = DatabaseLocationText(to);
    // Only the same engine with identical target text counts as the same place.
    if (from.engine == to.engine && from.target == to.target)
        return QStringLiteral("The source and the target are the same: %1").arg(fromText);
    TDbConnection source;
    try {
        // Opened shared, not exclusive, so other programs may keep using the source while it is
        // copied.
        source.open(from, false);
    } catch (const std::exception& e) {
        return QStringLiteral("Cannot open the source %1: %2").arg(fromText, ExceptionText(e));
    }
    try {
        // The snapshot starts before the table check, so the tables checked are the ones copied.
        beginSnapshot(source);
        checkSourceTables(source);
        QString error;
        if (to.engine == DbEngine::PostgreSql)
            copyToServer(source, to.target, progress);
        else
            copyToFile(source, to.target, progress, error);
        // The source's read transaction ends without writing anything; after an exception, the
        // source connection's destructor closes it instead.
        source.rollback();
        return error;
    } catch (const std::exception& e) {
        return QStringLiteral("Cannot copy %1 to %2: %3").arg(fromText, toText, ExceptionText(e));
    }
}
