#pragma once

#include "core/KeyedList.h"
#include "data/DatabaseLocation.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class TDbConnection;
struct TToolLookupQueries;

// The tool lookups of scans that arrive off the user-interface thread (phone
// requests, webcam decodes). They never touch the program's own connection:
// each lookup borrows a connection of its own to the same database (file or
// server database), so
// lookups on several threads and the user-interface thread's statements
// never share a handle. Safe on any thread.
class TScanLookups
{
public:
    TScanLookups();
    ~TScanLookups();

    // The database and the information fields per type in force; set on the
    // user-interface thread after each connection and login. Setting the
    // database also reopens every connection.
    void SetDatabase(const DatabaseLocation& location);
    void SetDatabaseFile(const QString& fileName) { SetDatabase({DbEngine::Sqlite, fileName}); }
    // Closes the idle connections and retires the borrowed ones when they
    // come back, so they hold no lock while the program reconnects (the
    // compaction at connect needs the file to itself).
    void CloseConnections();
    void SetFieldsInInfo(const KeyedList& fieldsInInfoByTipId);

    QString ArticleByCode(const QString& text);
    QString ToolInfoByCode(const QString& text);

private:
    struct Lookup;
    std::unique_ptr<Lookup> borrow();
    void giveBack(std::unique_ptr<Lookup> lookup);

    std::mutex FMutex;
    DatabaseLocation FLocation;
    KeyedList FFieldsInInfo;
    std::vector<std::unique_ptr<Lookup>> FIdle;
    int FGeneration = 0;
};
