#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>
#include <vector>

// A catalogue grid as the user sees it, the one input of every export
// writer: the visible columns in grid order with their titles and widths,
// and the rows in grid order. Cells are typed: empty (invalid QVariant),
// qint64, double, QDateTime or QString.
struct ExportGrid {
    QString name;            // the page, used as the sheet name
    QStringList titles;      // one per column
    std::vector<int> widths; // column widths in pixels, one per column (0: unknown)
    std::vector<std::vector<QVariant>> rows;
};

// A cell as the grid shows it: numbers shortest with ".", date-times as the
// locale writes them (midnight as the date alone).
QString ExportCellText(const QVariant& cell);

// Whether a date-time cell carries a time of day (else it is shown as a date).
bool HasTimeOfDay(const QVariant& cell);

// The grid's name as spreadsheets accept it for a sheet: at most 31
// characters, none of []:*?/\, never empty.
QString SheetName(const ExportGrid& grid);

// A failed write, with the reason as the user should read it.
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString& reason) : std::runtime_error(reason.toStdString()), m_reason(reason)
    {
    }
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};
