/*
 * Binds each shared query to the one connection and closes them all together.
 */
#include "data/Tdm1.h"

// fdCon1 is declared before the queries, so it is built before each query is given its address.
Tdm1::Tdm1()
    : fdq1(&fdCon1), fdc1(&fdCon1), fdqSkladByFilter(&fdCon1), fdqVidanoByFilter(&fdCon1),
      fdqPeretochkaByFilter(&fdCon1), fdqSpisanoByFilter(&fdCon1), fdqZakupkaByFilter(&fdCon1),
      fdqUsersByFilter(&fdCon1), fdqUserToolsByUserId(&fdCon1)
{
}

void Tdm1::closeQueries()
{
    for (TDbQuery* q : {&fdq1, &fdc1, &fdqSkladByFilter, &fdqVidanoByFilter, &fdqPeretochkaByFilter,
                        &fdqSpisanoByFilter, &fdqZakupkaByFilter, &fdqUsersByFilter, &fdqUserToolsByUserId})
        q->close();
}
