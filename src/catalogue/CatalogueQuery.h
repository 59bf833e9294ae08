#pragma once

#include "catalogue/FilterState.h"

class TDbQuery;
class Tdm1;

// The query of a catalogue page on the data module.
TDbQuery& PageQuery(Tdm1& dm, CatalogPage page);

// Builds the page's statement from the filter state and re-opens the page's
// query with it. Reports a failure and leaves the query closed; returns
// whether it opened.
bool SelectToolsByFilter(Tdm1& dm, const FilterState& state);
