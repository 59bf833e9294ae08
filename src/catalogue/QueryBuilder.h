#pragma once

#include "catalogue/FilterState.h"

#include <QString>

// The catalogue statement of the state's page, character for character.
QString BuildCatalogueQuery(const FilterState& state);
