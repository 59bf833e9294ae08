#include "scan/ScanLookups.h"

#include "data/ConnectDatabase.h"
#include "data/DbConnection.h"
#include "scan/ToolLookups.h"

TScanLookups::TScanLookups() = default;
TScanLookups::~TScanLookups() = default;

void TScanLookups::SetDatabaseFile(const QString& fileName)
{
    {
        std::lock_guard lock(FMutex);
        FFileName = fileName;
    }
    CloseConnections();
}

void TScanLookups::CloseConnections()
{
    std::vector<std::unique_ptr<Lookup>> retired;
    std::lock_guard lock(FMutex);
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
    TDbConnection connection;
    std::unique_ptr<TToolLookupQueries> queries;
};

// An idle lookup, or a new one, open on the file in force (a failed open
// leaves it closed, and the lookup's query then reports the failure).
std::unique_ptr<TScanLookups::Lookup> TScanLookups::borrow()
{
    std::unique_ptr<Lookup> lookup;
    QString fileName;
    int generation = 0;
    {
        std::lock_guard lock(FMutex);
        fileName = FFileName;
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
    if (!lookup->connection.connected() || lookup->connection.fileName() != fileName) {
        lookup->queries.reset();
        try {
            lookup->connection.open(fileName, kDatabasePassword, false);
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
    if (lookup->generation == FGeneration)
        FIdle.push_back(std::move(lookup));
    // A retired one closes here, on leaving.
}

QString TScanLookups::ArticleByCode(const QString& text)
{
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
