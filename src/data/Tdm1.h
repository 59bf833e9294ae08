#pragma once

#include "data/DbConnection.h"
#include "data/DbQuery.h"

// The data module: the program's one connection and the queries the windows
// share. Created first at start and kept for the whole run.
class Tdm1
{
public:
    Tdm1();

    TDbConnection fdCon1;
    TDbQuery fdq1; // scratch query for reads
    TDbQuery fdc1; // scratch command for writes

    // Catalogue pages and the employees page.
    TDbQuery fdqSkladByFilter;
    TDbQuery fdqVidanoByFilter;
    TDbQuery fdqPeretochkaByFilter;
    TDbQuery fdqSpisanoByFilter;
    TDbQuery fdqZakupkaByFilter;
    TDbQuery fdqUsersByFilter;
    TDbQuery fdqUserToolsByUserId;

    // Closes every query; done whenever the connection is closed.
    void closeQueries();
};
