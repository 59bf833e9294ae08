#include "scan/ScanLookups.h"

#include "data/ConnectDatabase.h"
#include "data/DbConnection.h"
#include "scan/ToolLookups.h"

TScanLookups::TScanLookups() = default;
TScanLookups::~TScanLookups() = default;

void TScanLookups::SetDatabaseFile(const QString& fileName)
{
    std::lock_guard lock(FMutex);
    FFileName = fileName;
}

void TScanLookups::SetFieldsInInfo(const KeyedList& fieldsInInfoByTipId)
{
    std::lock_guard lock(FMutex);
    FFieldsInInfo = fieldsInInfoByTipId;
}

// An idle connection, or a new one, open on the file in force (a failed open
// leaves it closed, and the lookup's query then reports the failure).
std::unique_ptr<TDbConnection> TScanLookups::borrow(QString* fileName)
{
    std::unique_ptr<TDbConnection> connection;
    {
        std::lock_guard lock(FMutex);
        *fileName = FFileName;
        if (!FIdle.empty()) {
            connection = std::move(FIdle.back());
            FIdle.pop_back();
        }
    }
    if (!connection)
        connection = std::make_unique<TDbConnection>();
    if (!connection->connected() || connection->fileName() != *fileName) {
        try {
            connection->open(*fileName, kDatabasePassword, false);
        } catch (...) {
            connection->close();
        }
    }
    return connection;
}

void TScanLookups::giveBack(std::unique_ptr<TDbConnection> connection)
{
    std::lock_guard lock(FMutex);
    FIdle.push_back(std::move(connection));
}

QString TScanLookups::ArticleByCode(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QString fileName;
    std::unique_ptr<TDbConnection> connection = borrow(&fileName);
    const QString article = GetArticleByCode(*connection, text);
    giveBack(std::move(connection));
    return article;
}

QString TScanLookups::ToolInfoByCode(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QString fileName;
    std::unique_ptr<TDbConnection> connection = borrow(&fileName);
    KeyedList fields;
    {
        std::lock_guard lock(FMutex);
        fields = FFieldsInInfo;
    }
    const QString info = GetToolInfoByCode(*connection, text, fields);
    giveBack(std::move(connection));
    return info;
}
