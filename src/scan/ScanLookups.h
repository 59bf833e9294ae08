#pragma once

#include "core/KeyedList.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class TDbConnection;
struct TToolLookupQueries;

// The tool lookups of scans that arrive off the user-interface thread (phone
// requests, webcam decodes). They never touch the program's own connection:
// each lookup borrows a connection of its own to the same database file, so
// lookups on several threads and the user-interface thread's statements
// never share a handle. Safe on any thread.
class TScanLookups
{
public:
    TScanLookups();
    ~TScanLookups();

    // The database file and the information fields per type in force; set
    // on the user-interface thread after each connection and login. Setting
    // the file also reopens every connection.
    void SetDatabaseFile(const QString& fileName);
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
    QString FFileName;
    KeyedList FFieldsInInfo;
    std::vector<std::unique_ptr<Lookup>> FIdle;
    int FGeneration = 0;
};
