/*
 * Pools database connections for the scan lookups: borrow takes an idle lookup or opens a new one,
 * and giveBack returns it. A generation counter, raised by CloseConnections, retires every lookup
 * made before the change. FMutex guards the location, generation, idle list and info fields, while
 * opening and querying run outside it.
 */
#include "scan/ScanLookups.h"

#include "data/ConnectDatabase.h"
#include "data/DbConnection.h"
#include "scan/ToolLookups.h"

TScanLookups::TScanLookups() = default;
TScanLookups::~TScanLookups() = default;

void TScanLookups::SetDatabase(const DatabaseLocation& location)
{
    {
        std::lock_guard lock(FMutex);
        FLocation = location;
    }
    CloseConnections();
}

void TScanLookups::CloseConnections()
{
    // Declared before the lock, so the retired connections close after the mutex is released.
    std::vector<std::unique_ptr<Lookup>> retired;
    std::lock_guard lock(FMutex);
    // Lookups that are out on loan keep the old generation and are dropped by giveBack.
    ++FGeneration;
    retired.swap(FIdle);
}

void TScanLookups::SetFieldsInInfo(const KeyedList& fieldsInInfoByTipId)
{
    std::lock_guard lock(FMutex);
    FFieldsInInfo = fieldsInInfoByTipId;
}

// A connection of its own with its prepared lookups.
struct TScanLookups::Lookup {
    int generation = 0;
    QString where; // the location the connection was opened on
    TDbConnection connection;
    std::unique_ptr<TToolLookupQueries> queries;
};

// An idle lookup, or a new one, open on the database in force (a failed open
// leaves it closed, and the lookup's query then reports the failure).
std::unique_ptr<TScanLookups::Lookup> TScanLookups::borrow()
{
    std::unique_ptr<Lookup> lookup;
    DatabaseLocation location;
    // Location and generation are copied under the lock, and the connection is opened after the
    // lock is released.
    int generation = 0;
    {
        std::lock_guard lock(FMutex);
        location = FLocation;
        generation = FGeneration;
        if (!FIdle.empty()) {
            lookup = std::move(FIdle.back());
            FIdle.pop_back();
        }
    }
    if (!lookup) {
        lookup = std::make_unique<Lookup>();
        lookup->generation = generation;
    }
    const QString where = DatabaseLocationText(location);
    // Reopened when the connection is down or the location has changed. The queries are reset
    // first because they are built on the connection.
    if (!lookup->connection.connected() || lookup->where != where) {
        lookup->queries.reset();
        lookup->where = where;
        try {
            if (location.engine == DbEngine::PostgreSql)
                lookup->connection.openServer(location.target, false);
            else
                lookup->connection.open(location.target, kDatabasePassword, false);
        } catch (...) {
            lookup->connection.close();
        }
        lookup->queries = std::make_unique<TToolLookupQueries>(&lookup->connection);
    }
    return lookup;
}

void TScanLookups::giveBack(std::unique_ptr<Lookup> lookup)
{
    std::lock_guard lock(FMutex);
    // Only lookups of the current generation return to the pool, so one borrowed before
    // SetDatabase is discarded.
    if (lookup->generation == FGeneration)
        FIdle.push_back(std::move(lookup));
    // A retired one closes here, on leaving.
}

QString TScanLookups::ArticleByCode(const QString& text)
{
    // Empty text returns empty without borrowing a connection.
    if (text.isEmpty())
        return QString();
    std::unique_ptr<Lookup> lookup = borrow();
    const QString article = GetArticleByCode(*lookup->queries, text);
    giveBack(std::move(lookup));
    return article;
}

QString TScanLookups::ToolInfoByCode(const QString& text)
{
    if (text.isEmpty())
        return QString();
    KeyedList fields;
    {
        std::lock_guard lock(FMutex);
        fields = FFieldsInInfo;
    }
    std::unique_ptr<Lookup> lookup = borrow();
    const QString info = GetToolInfoByCode(*lookup->queries, text, fields);
    giveBack(std::move(lookup));
    return info;
}
