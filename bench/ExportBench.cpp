// Export of a full stock page (300 rows, every column of the page's result,
// dates typed) in each of the seven formats, through the same write-beside-
// then-rename path the program uses.
#include "catalogue/CatalogueQuery.h"
#include "catalogue/DbGridModel.h"
#include "catalogue/export/ExportFile.h"
#include "core/DisplayText.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"
#include "data/Tdm1.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{

// Builds the export input once: the stock page of a 2000-tool store, copied into an ExportGrid row
// by row.
struct Page {
    Page()
    {
        const QString file = folder.filePath(QStringLiteral("kervala.mdb"));
        const QString error = CreateDatabaseFile(file, 2000);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        dm.fdCon1.open(file, QString(), false);
        FilterState state;
        state.page = CatalogPage::Sklad;
        state.today = QDate::currentDate();
        // This fills the query that PageQuery returns for the stock page, which is read just
        // below.
        if (!SelectToolsByFilter(dm, state))
            qFatal("the stock page did not open");
        const TDbQuery& query = PageQuery(dm, CatalogPage::Sklad);
        grid.name = QStringLiteral("Склад");
        grid.titles = query.fieldNames();
        // Every column gets the same width of 90.
        grid.widths.assign(size_t(grid.titles.size()), 90);
        for (int row = 0; row < query.recordCount(); ++row) {
            std::vector<QVariant> cells;
            for (int column = 0; column < grid.titles.size(); ++column) {
                const QVariant value = query.valueAt(row, column);
                // A null stays an empty QVariant, a stored date-time becomes a QDateTime so that
                // exports see typed dates, and any other value is copied as is.
                cells.push_back(value.isNull()            ? QVariant()
                                : IsStoredDateTime(value) ? QVariant(TDbQuery::toDateTime(value))
                                                          : value);
            }
            grid.rows.push_back(std::move(cells));
        }
    }
    // The folder is declared first, so it outlives the connection in dm and the grid.
    QTemporaryDir folder;
    Tdm1 dm;
    ExportGrid grid;
};

Page& page()
{
    // This is built on the first BM_Export call before its timing loop starts, so building the
    // page is not measured.
    static Page instance;
    return instance;
}

void BM_Export(benchmark::State& state)
{
    // DenseRange(0, 6) passes 0 to 6 here, one run for each of the seven formats.
    const auto format = ExportFormat(state.range(0));
    Page& p = page();
    const QString file = p.folder.filePath(QStringLiteral("Склад.") + ExportExtension(format));
    // Every iteration writes over the same file.
    for (auto _ : state)
        ExportToFile(p.grid, format, file);
    // The size in the label is read after the loop, from the file the last iteration wrote.
    state.SetLabel(QStringLiteral("%1: %2 rows x %3 columns, %4 KiB")
                       .arg(ExportExtension(format))
                       .arg(p.grid.rows.size())
                       .arg(p.grid.titles.size())
                       .arg(QFileInfo(file).size() / 1024)
                       .toStdString());
}

} // namespace

BENCHMARK(BM_Export)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
