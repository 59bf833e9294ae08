/*
 * Maps each catalogue page to its filter query on the data module. It re-runs that query with a
 * statement built from the filter state and closes it again on any failure.
 */
#include "catalogue/CatalogueQuery.h"

#include "catalogue/QueryBuilder.h"
#include "core/LogError.h"
#include "data/Tdm1.h"

TDbQuery& PageQuery(Tdm1& dm, CatalogPage page)
{
    // Sklad, and any value outside the enum, falls through to the stock query.
    switch (page) {
    case CatalogPage::Vidano:
        return dm.fdqVidanoByFilter;
    case CatalogPage::Peretochka:
        return dm.fdqPeretochkaByFilter;
    case CatalogPage::Spisano:
        return dm.fdqSpisanoByFilter;
    case CatalogPage::Zakupka:
        return dm.fdqZakupkaByFilter;
    case CatalogPage::Sklad:
        break;
    }
    return dm.fdqSkladByFilter;
}

bool SelectToolsByFilter(Tdm1& dm, const FilterState& state)
{
    TDbQuery& query = PageQuery(dm, state.page);
    try {
        query.close();
        query.setSql(BuildCatalogueQuery(state));
        query.open();
        return true;
    } catch (...) {
        query.close();
        LogError(QStringLiteral("{45EA2B5B-E52B-4879-BD62-23BA6C6B51B5}"), true);
        return false;
    }
}
