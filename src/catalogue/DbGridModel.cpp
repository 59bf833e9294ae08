/*
 * Presents an open TDbQuery as a flat table whose columns are the query's fields and whose rows
 * map through m_order to query rows, so sorting only reorders that vector. reload() rebuilds
 * titles, markers and the identity order and must follow every reopen. Every cell read, colour and
 * edit first turns the view row into a query row with recordAt. Edits go through a writer
 * callback, and the value it returns is stored back into the query.
 */
#include "catalogue/DbGridModel.h"

#include "core/DisplayText.h"
#include "data/DbQuery.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <numeric>

DbGridModel::DbGridModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void DbGridModel::setQuery(TDbQuery* query)
{
    m_query = query;
    reload();
}

void DbGridModel::reload()
{
    beginResetModel();
    // An absent or inactive query gives zero columns and rows, so views show an empty grid instead
    // of reading a closed query.
    const int columns = m_query && m_query->active() ? int(m_query->fieldNames().size()) : 0;
    m_titles = m_query && m_query->active() ? m_query->fieldNames() : QStringList();
    // Every column starts unmarked and the order starts as the identity 0..recordCount-1, so view
    // row n shows query row n until a sort.
    m_markers.assign(size_t(columns), SortMarker::None);
    m_order.resize(size_t(m_query && m_query->active() ? m_query->recordCount() : 0));
    std::iota(m_order.begin(), m_order.end(), 0);
    endResetModel();
}

int DbGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int DbGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant DbGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_query || !m_query->active())
        return {};
    // Views only ask for existing rows, so recordAt stays in range here.
    const int record = recordAt(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return DisplayText(m_query->valueAt(record, index.column()));
    // An invalid colour from the callback becomes an empty variant, which leaves the view's
    // default background.
    if (role == Qt::BackgroundRole && m_cellColour) {
        const QColor colour = m_cellColour(*this, record, index.column());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    return {};
}

QVariant DbGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        switch (m_markers[size_t(section)]) {
        // The marker is added only when the title is displayed; m_titles itself stays plain.
        case SortMarker::Ascending:
            return m_titles[section] + QStringLiteral(" ▼");
        case SortMarker::Descending:
            return m_titles[section] + QStringLiteral(" ▲");
        case SortMarker::None:
            break;
        }
        return m_titles[section];
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags DbGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Editing is allowed only if it is switched on, a writer is set and the column is the named
    // field's; columnOf gives -1 without a query.
    if (index.isValid() && m_editing && m_cellWriter && index.column() == columnOf(m_editableField))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DbGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Going through flags() means a programmatic setData on any other column is refused in the
    // same way.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int record = recordAt(index.row());
    const QVariant stored = m_cellWriter(record, value.toString());
    if (!stored.isValid())
        return false; // refused: the cell keeps its value and nothing was written
    // The writer's returned value, not the typed text, is what gets stored and shown, so the two
    // may differ.
    m_query->setValueAt(record, index.column(), stored);
    emit dataChanged(index, index);
    return true;
}

void DbGridModel::setCellWriter(const QString& fieldName, CellWriter writer)
{
    m_editableField = fieldName;
    m_cellWriter = std::move(writer);
}

void DbGridModel::setTitle(int column, const QString& title)
{
    if (column < 0 || column >= m_titles.size())
        return;
    m_titles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int DbGridModel::columnOf(const QString& fieldName) const
{
    return m_query ? m_query->fieldIndex(fieldName) : -1;
}

DbGridModel::SortMarker DbGridModel::marker(int column) const
{
    return column >= 0 && size_t(column) < m_markers.size() ? m_markers[size_t(column)] : SortMarker::None;
}

void DbGridModel::clearSort()
{
    // Unsorted rows are in query order already; a reset for nothing would
    // make the view lay itself out and paint once more after every query.
    if (std::all_of(m_markers.begin(), m_markers.end(), [](SortMarker m) { return m == SortMarker::None; }))
        return;
    // The markers and the order go back to unsorted together; the header signal then repaints
    // every title without its marker.
    std::fill(m_markers.begin(), m_markers.end(), SortMarker::None);
    beginResetModel();
    std::iota(m_order.begin(), m_order.end(), 0);
    endResetModel();
    if (!m_markers.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_markers.size()) - 1);
}

void DbGridModel::cycleSort(int column)
{
    if (column < 0 || size_t(column) >= m_markers.size() || m_order.empty())
        return;
    SortMarker& mark = m_markers[size_t(column)];
    switch (mark) {
    case SortMarker::None:
        mark = SortMarker::Ascending;
        sortBy(column, false);
        break;
    case SortMarker::Ascending:
        mark = SortMarker::Descending;
        sortBy(column, true);
        break;
    case SortMarker::Descending:
        mark = SortMarker::None;
        beginResetModel();
        std::iota(m_order.begin(), m_order.end(), 0);
        endResetModel();
        break;
    }
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DbGridModel::sortBy(int column, bool descending)
{
    // Numeric mode compares runs of digits by value and letter case is ignored, so "d2" sorts
    // before "D10" instead of after it.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // Each value made once, not at every comparison.
    std::vector<QVariant> values(m_order.size());
    for (size_t record = 0; record < values.size(); ++record)
        values[record] = m_query->valueAt(int(record), column);
    auto less = [&](int a, int b) {
        const QVariant& va = values[size_t(a)];
        const QVariant& vb = values[size_t(b)];
        // Nulls come before everything in ascending order; two nulls compare equal.
        if (va.isNull() || vb.isNull())
            return va.isNull() && !vb.isNull(); // empty values first
        // Two values compare as doubles only when neither is a string, e.g. 2 before 10; a string
        // paired with a number is compared as text.
        const bool numbers = va.typeId() != QMetaType::QString && vb.typeId() != QMetaType::QString;
        if (numbers)
            return va.toDouble() < vb.toDouble();
        return collator.compare(va.toString(), vb.toString()) < 0;
    };
    beginResetModel();
    // The order is reset to the identity and the sort is stable, so equal values keep their query
    // order whatever the previous sort was.
    std::iota(m_order.begin(), m_order.end(), 0);
    // Descending swaps the arguments, so nulls then come last: 10, null, 2 sorts as null, 2, 10
    // ascending and as 10, 2, null descending.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](int a, int b) { return descending ? less(b, a) : less(a, b); });
    endResetModel();
}

int DbGridModel::recordAt(int row) const
{
    return row >= 0 && size_t(row) < m_order.size() ? m_order[size_t(row)] : -1;
}

int DbGridModel::rowOf(int record) const
{
    // A linear search over the order; -1 when the record is not shown.
    for (size_t i = 0; i < m_order.size(); ++i)
        if (m_order[i] == record)
            return int(i);
    return -1;
}

void DbGridModel::setCellColour(CellColour colour)
{
    m_cellColour = std::move(colour);
}

QVariant DbGridModel::rawValue(int record, const QString& fieldName) const
{
    const int column = columnOf(fieldName);
    // columnOf gives -1 when no query is set, so the query is read only when present and the
    // record lies within it.
    if (column < 0 || record < 0 || record >= m_query->recordCount())
        return {};
    return m_query->valueAt(record, column);
}
