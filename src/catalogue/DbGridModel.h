#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <vector>

class TDbQuery;

// The rows of an open query as a table: one column per result field, the
// query's current row following the view. Sorting orders the fetched rows
// in memory and never runs the query again.
class DbGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class SortMarker { None, Ascending, Descending };

    explicit DbGridModel(QObject* parent = nullptr);

    // Shows the query's rows as they are now; call after every (re)open.
    void setQuery(TDbQuery* query);
    TDbQuery* query() const { return m_query; }
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void setTitle(int column, const QString& title);
    QString title(int column) const { return m_titles.value(column); } // without the sort marker
    int columnOf(const QString& fieldName) const; // first column of that name, -1 when absent

    // Title click: no marker -> ascending, ascending -> descending, descending -> unsorted.
    void cycleSort(int column);
    SortMarker marker(int column) const;
    void clearSort();

    // The query row shown at a view row, and back.
    int recordAt(int row) const;
    int rowOf(int record) const;

    // Background of single cells (the purchase page colours its quantities).
    using CellColour = std::function<QColor(const DbGridModel& model, int record, int column)>;
    void setCellColour(CellColour colour);
    QVariant rawValue(int record, const QString& fieldName) const;

    // In-grid editing of one field: the writer stores the typed text of a
    // row and returns the value now held, or an invalid value to refuse it.
    using CellWriter = std::function<QVariant(int record, const QString& text)>;
    void setCellWriter(const QString& fieldName, CellWriter writer);
    // Whether the editing switches allow editing now.
    void setEditing(bool editing) { m_editing = editing; }

private:
    void sortBy(int column, bool descending);

    TDbQuery* m_query = nullptr;
    QStringList m_titles;
    std::vector<SortMarker> m_markers;
    std::vector<int> m_order; // view row -> query row
    CellColour m_cellColour;
    QString m_editableField;
    CellWriter m_cellWriter;
    bool m_editing = false;
};
