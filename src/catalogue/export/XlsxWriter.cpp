/*
 * Writes the grid as an Excel 2007+ workbook through libxlsxwriter, with bold titles in row 0 and
 * grid rows from row 1. Numbers stay numbers, date-times get a date or a date-and-time format, and
 * other valid cells become text. The first failing write stops all further writes. The workbook is
 * still closed, and a write error is reported before a close error.
 */
#include "catalogue/export/ExportWriters.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{

// The longest text an Excel cell holds.
constexpr int kMaxCellText = 32767;

// libxlsxwriter takes UTF-8; the text is cut to the cell limit in UTF-16 units before it is
// encoded.
QByteArray cellText(const QString& text)
{
    return text.left(kMaxCellText).toUtf8();
}

lxw_datetime lxwDateTime(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Only whole seconds are passed; any milliseconds of the time are dropped.
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

// Characters of a pixel width, as Excel counts column widths.
double characters(int pixels)
{
    // For example, 89 pixels gives (89 - 5) / 7 = 12 characters. A width of zero or less falls
    // back to 12, and very narrow widths never go below 1.
    return pixels > 0 ? std::max(1.0, (pixels - 5) / 7.0) : 12.0;
}

struct Formats {
    lxw_format* title;
    lxw_format* date;
    lxw_format* dateTime;
};

lxw_error writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QVariant& cell,
                    const Formats& formats)
{
    switch (cell.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return worksheet_write_number(sheet, row, column, cell.toDouble(), nullptr);
    case QMetaType::QDateTime: {
        lxw_datetime moment = lxwDateTime(cell.toDateTime());
        return worksheet_write_datetime(sheet, row, column, &moment,
                                        HasTimeOfDay(cell) ? formats.dateTime : formats.date);
    }
    default:
        // An invalid variant leaves the cell blank instead of writing an empty string.
        if (!cell.isValid())
            return LXW_NO_ERROR;
        return worksheet_write_string(sheet, row, column, cellText(ExportCellText(cell)).constData(),
                                      nullptr);
    }
}

[[noreturn]] void fail(lxw_error error)
{
    QString reason = QString::fromUtf8(lxw_strerror(error));
    // The system's errno text is added to the library's message only for these file and zip
    // errors.
    if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
        error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_FILE_ADD)
        reason += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    throw ExportError(reason);
}

} // namespace

void WriteXlsx(const ExportGrid& grid, const QString& path)
{
    // The titles take one extra row, so a grid with LXW_ROW_MAX rows would already need
    // LXW_ROW_MAX + 1.
    if (grid.rows.size() + 1 > LXW_ROW_MAX || grid.titles.size() > LXW_COL_MAX)
        throw ExportError(QStringLiteral("The grid is larger than an Excel sheet."));
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        throw ExportError(QStringLiteral("Out of memory."));
    lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(grid).toUtf8().constData());
    Formats formats{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book)};
    format_set_bold(formats.title);
    format_set_num_format(formats.date, "dd.mm.yyyy");
    format_set_num_format(formats.dateTime, "dd.mm.yyyy hh:mm:ss");

    lxw_error error = LXW_NO_ERROR;
    for (lxw_col_t column = 0; column < lxw_col_t(grid.titles.size()) && !error; ++column) {
        // Columns past the end of the widths list get width 0, which characters() turns into its
        // default.
        const int width = column < grid.widths.size() ? grid.widths[column] : 0;
        worksheet_set_column(sheet, column, column, characters(width), nullptr);
        error = worksheet_write_string(sheet, 0, column, cellText(grid.titles[column]).constData(),
                                       formats.title);
    }
    for (size_t row = 0; row < grid.rows.size() && !error; ++row)
        for (size_t column = 0; column < grid.rows[row].size() && !error; ++column)
            error = writeCell(sheet, lxw_row_t(row + 1), lxw_col_t(column), grid.rows[row][column], formats);
    // Closing runs even after a write error, so the book is always freed. Its own error is
    // reported only when no write failed first.
    const lxw_error closed = workbook_close(book); // also frees the book
    if (error)
        fail(error);
    if (closed)
        fail(closed);
}
