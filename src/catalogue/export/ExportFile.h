#pragma once

#include "catalogue/export/ExportFormats.h"
#include "catalogue/export/ExportGrid.h"

// Writes the grid in the format to a new file beside the chosen name and
// only then renames it over that name, so a failed write never leaves a
// half-written file there. Throws ExportError with the reason.
void ExportToFile(const ExportGrid& grid, ExportFormat format, const QString& fileName);
