// The Excel formats, written by the spreadsheet module loaded on first use.
#include "catalogue/export/ExportWriters.h"
#include "catalogue/export/SpreadsheetModule.h"
#include "core/ProgramModules.h"

namespace
{

// Looks up the module's entry function on every call and passes it ExportCellText, so the module
// shows cells the program's way. A module that cannot be found, or an entry that returns null,
// becomes an ExportError carrying the loader's reason.
const ISpreadsheetWriters& writers()
{
    QString reason;
    const auto entry =
        ProgramModuleFunction<SpreadsheetModuleEntry>(kSpreadsheetModule, kSpreadsheetModuleEntry, &reason);
    const ISpreadsheetWriters* found = entry ? entry(ExportCellText) : nullptr;
    if (!found)
        throw ExportError(QStringLiteral("The spreadsheet module could not be loaded: ") + reason);
    return *found;
}

void throwIfFailed(const QString& reason)
{
    // The module reports success as an empty text, so only a non-empty reason is turned back into
    // an exception.
    if (!reason.isEmpty())
        throw ExportError(reason);
}

} // namespace

void WriteXlsx(const ExportGrid& grid, const QString& path)
{
    throwIfFailed(writers().WriteXlsx(grid, path));
}

void WriteXls(const ExportGrid& grid, const QString& path)
{
    throwIfFailed(writers().WriteXls(grid, path));
}
