#include "catalogue/QueryBuilder.h"

QString BuildCatalogueQuery(const FilterState&)
{
    return QString();
}
