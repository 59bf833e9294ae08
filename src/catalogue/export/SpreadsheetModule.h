#pragma once

#include "catalogue/export/ExportGrid.h"

// The Excel writers as the spreadsheet module offers them. Each writes the
// whole grid to the path and returns an empty text, or the reason it could
// not; no exception crosses into the program.
class ISpreadsheetWriters
{
public:
    virtual ~ISpreadsheetWriters() = default;
    virtual QString WriteXlsx(const ExportGrid& grid, const QString& path) const = 0; // Excel 2007+
    virtual QString WriteXls(const ExportGrid& grid, const QString& path) const = 0;  // Excel 97-2003
};

inline constexpr char kSpreadsheetModule[] = "kervala_spreadsheet";
inline constexpr char kSpreadsheetModuleEntry[] = "KervalaSpreadsheetWriters";
// The module's one set of writers, kept for the program's lifetime. Cells
// are shown as text the program's way, which the module asks the program for.
using ExportCellTextFunction = QString (*)(const QVariant& cell);
using SpreadsheetModuleEntry = const ISpreadsheetWriters* (*)(ExportCellTextFunction cellText);
