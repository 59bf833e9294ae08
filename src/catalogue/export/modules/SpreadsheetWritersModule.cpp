// The Excel writers (libxlsxwriter, libgsf) in a module of their own, so
// that those libraries are loaded only when a grid is exported to Excel.
#include "catalogue/export/ExportWriters.h"
#include "catalogue/export/SpreadsheetModule.h"

#include <atomic>
#include <exception>

namespace
{

std::atomic<ExportCellTextFunction> programCellText = nullptr;

template <class Writer> QString reasonOf(Writer write, const ExportGrid& grid, const QString& path)
{
    try {
        write(grid, path);
        return {};
    } catch (const ExportError& error) {
        return error.reason().isEmpty() ? QStringLiteral("Unknown error.") : error.reason();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

class TSpreadsheetWriters : public ISpreadsheetWriters
{
public:
    QString WriteXlsx(const ExportGrid& grid, const QString& path) const override
    {
        return reasonOf(::WriteXlsx, grid, path);
    }
    QString WriteXls(const ExportGrid& grid, const QString& path) const override
    {
        return reasonOf(::WriteXls, grid, path);
    }
};

} // namespace

QString ExportCellText(const QVariant& cell)
{
    return programCellText.load()(cell);
}

extern "C" Q_DECL_EXPORT const ISpreadsheetWriters* KervalaSpreadsheetWriters(ExportCellTextFunction cellText)
{
    programCellText = cellText;
    static const TSpreadsheetWriters writers;
    return &writers;
}
