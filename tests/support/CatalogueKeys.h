#pragma once

#include "catalogue/FilterState.h"
#include "catalogue/QueryBuilder.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"

#include <QList>

#include <algorithm>

// The tools the catalogue finds for a filter, by key in key order: ties in a
// page's order may fall either way on the server's plans.
inline QList<qint64> CatalogueKeys(TDbConnection& con, const FilterState& state)
{
    TDbQuery q(&con);
    q.setSql(BuildCatalogueQuery(state));
    q.open();
    QList<qint64> keys;
    for (int row = 0; row < q.recordCount(); ++row)
        keys << q.valueAt(row, 0).toLongLong();
    std::sort(keys.begin(), keys.end());
    return keys;
}
