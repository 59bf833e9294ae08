#include "catalogue/ColumnFit.h"

#include <QHeaderView>
#include <QSet>
#include <QTableView>

#include <algorithm>
#include <array>

namespace
{

// Texts of about the same rough width differ by their kerning at most, a pixel
// or two, which the grid's extra room covers.
const qsizetype kTextsLaidOut = 3;

// As many rows as the view itself measures.
int rowsToMeasure(const QTableView* grid, int rows)
{
    const int precision = grid->verticalHeader()->resizeContentsPrecision();
    return precision < 0 ? rows : std::min(rows, precision);
}

// A text's width as the sum of its characters' advances: close to the laid
// out width (kerning aside) and far cheaper, enough to find the widest texts.
class RoughWidths
{
public:
    explicit RoughWidths(const QFont& font) : m_metrics(font) { m_known.fill(-1); }

    int of(const QString& text)
    {
        int width = 0;
        for (QChar c : text) {
            const char16_t code = c.unicode();
            if (code >= m_known.size()) {
                width += m_metrics.horizontalAdvance(c);
                continue;
            }
            int& known = m_known[code];
            if (known < 0)
                known = m_metrics.horizontalAdvance(c);
            width += known;
        }
        return width;
    }

    int exact(const QString& text) const { return m_metrics.horizontalAdvance(text); }

    // How far the rough width may be off the laid out one.
    int slack() const { return m_metrics.averageCharWidth(); }

private:
    QFontMetrics m_metrics;
    std::array<int, 0x500> m_known; // Latin and Cyrillic
};

} // namespace

void FitColumnToContents(QTableView* grid, int column)
{
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    grid->ensurePolished();
    RoughWidths widths(grid->font());
    const int rows = model->rowCount();
    const int toMeasure = rowsToMeasure(grid, rows);
    std::vector<std::pair<int, int>> rough; // width, row
    int content = 0;
    int widest = 0;
    for (int row = 0, measured = 0; row < rows && measured < toMeasure; ++row) {
        if (grid->isRowHidden(row))
            continue;
        ++measured;
        const QModelIndex index = model->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.contains(QLatin1Char('\n'))) { // laid out in lines: the delegate knows how
            content = std::max(content, grid->sizeHintForIndex(index).width());
            continue;
        }
        rough.emplace_back(widths.of(text), row);
        widest = std::max(widest, rough.back().first);
    }
    // The few roughly widest texts are laid out, each once; only the widest
    // of them goes through the delegate.
    std::stable_sort(rough.begin(), rough.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QSet<QString> laidOut;
    int widestRow = -1;
    int widestLaidOut = -1;
    for (const auto& [width, row] : rough) {
        if (laidOut.size() == kTextsLaidOut || width < widest - widths.slack())
            break;
        const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
        if (laidOut.contains(text))
            continue;
        laidOut.insert(text);
        const int exact = widths.exact(text);
        if (exact > widestLaidOut) {
            widestLaidOut = exact;
            widestRow = row;
        }
    }
    if (widestRow >= 0)
        content = std::max(content, grid->sizeHintForIndex(model->index(widestRow, column)).width());
    if (!rough.empty() || content > 0)
        content += grid->showGrid() ? 1 : 0;
    QHeaderView* header = grid->horizontalHeader();
    header->resizeSection(column, std::max(content, header->sectionSizeHint(column)));
}
