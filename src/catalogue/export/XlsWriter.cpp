#include "catalogue/export/ExportWriters.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstring>
#include <map>

// An Excel 97-2003 workbook: BIFF8 records in the "Workbook" stream of an
// OLE2 compound file. Every text is written as UTF-16, so any script survives.
namespace
{

constexpr int kMaxRecordData = 8224; // longer records continue in CONTINUE records
constexpr int kMaxCellText = 32767;
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

enum Record : quint16 {
    BOF = 0x0809,
    EOF_ = 0x000A,
    CODEPAGE = 0x0042,
    WINDOW1 = 0x003D,
    FONT = 0x0031,
    FORMAT = 0x041E,
    XF = 0x00E0,
    STYLE = 0x0293,
    BOUNDSHEET = 0x0085,
    SST = 0x00FC,
    CONTINUE = 0x003C,
    DIMENSIONS = 0x0200,
    COLINFO = 0x007D,
    LABELSST = 0x00FD,
    NUMBER = 0x0203,
    WINDOW2 = 0x023E,
};

// Cell formats (XF indexes) after the 15 style formats and the default cell format.
constexpr quint16 kXfDefault = 15;
constexpr quint16 kXfTitle = 16;
constexpr quint16 kXfDate = 17;
constexpr quint16 kXfDateTime = 18;
constexpr quint16 kFormatDate = 164;
constexpr quint16 kFormatDateTime = 165;

class Bytes
{
public:
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v));
        u16(quint16(v >> 16));
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits));
        u32(quint32(bits >> 32));
    }
    void utf16(const QString& text)
    {
        for (const QChar c : text)
            u16(c.unicode());
    }
    // Texts with a 1-byte or 2-byte length, always stored as UTF-16 (flag 1).
    void shortString(const QString& text)
    {
        const QString cut = text.left(255);
        u8(quint8(cut.size()));
        u8(1);
        utf16(cut);
    }
    void longString(const QString& text)
    {
        u16(quint16(text.size()));
        u8(1);
        utf16(text);
    }
    QByteArray data;
};

class Stream
{
public:
    void record(quint16 id, const Bytes& body)
    {
        Bytes header;
        header.u16(id);
        header.u16(quint16(body.data.size()));
        data += header.data + body.data;
    }
    int size() const { return int(data.size()); }
    QByteArray data;
};

QString cellText(const QString& text)
{
    return text.left(kMaxCellText);
}

// The shared strings: each distinct text once, cells refer to it by index.
class StringTable
{
public:
    quint32 index(const QString& text)
    {
        const auto [it, added] = m_index.emplace(text, quint32(m_strings.size()));
        if (added)
            m_strings << text;
        ++m_total;
        return it->second;
    }

    // SST and its CONTINUE records. A string's header never splits; its
    // characters may, and the continuation starts again with the flag byte.
    void write(Stream& out) const
    {
        Bytes record;
        record.u32(m_total);
        record.u32(quint32(m_strings.size()));
        quint16 id = SST;
        auto flush = [&] {
            out.record(id, record);
            record.data.clear();
            id = CONTINUE;
        };
        for (const QString& text : m_strings) {
            if (record.data.size() + 3 + 2 > kMaxRecordData)
                flush();
            record.u16(quint16(text.size()));
            record.u8(1);
            int done = 0;
            while (done < text.size()) {
                const int room = int(kMaxRecordData - record.data.size()) / 2;
                if (room <= 0) {
                    flush();
                    record.u8(1);
                    continue;
                }
                const int count = std::min(room, int(text.size()) - done);
                record.utf16(text.mid(done, count));
                done += count;
            }
        }
        flush();
    }

private:
    std::map<QString, quint32> m_index;
    QStringList m_strings;
    quint32 m_total = 0;
};

void writeBof(Stream& out, quint16 type)
{
    Bytes b;
    b.u16(0x0600); // BIFF8
    b.u16(type);   // 0x0005 workbook globals, 0x0010 worksheet
    b.u16(0x0DBB); // build
    b.u16(0x07CC); // year
    b.u32(0);
    b.u32(0x00000006); // lowest version able to read the file: BIFF8
    out.record(BOF, b);
}

void writeFont(Stream& out, bool bold)
{
    Bytes b;
    b.u16(200);    // 10 points, in twentieths
    b.u16(0);      // no italic, strike-out...
    b.u16(0x7FFF); // automatic colour
    b.u16(bold ? 700 : 400);
    b.u16(0); // no super/subscript
    b.u8(0);  // no underline
    b.u8(0);  // family
    b.u8(1);  // default character set
    b.u8(0);
    b.shortString(QStringLiteral("Arial"));
    out.record(FONT, b);
}

void writeFormat(Stream& out, quint16 index, const QString& code)
{
    Bytes b;
    b.u16(index);
    b.longString(code);
    out.record(FORMAT, b);
}

void writeXf(Stream& out, quint16 font, quint16 format, bool style)
{
    Bytes b;
    b.u16(font);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style (no parent) or a cell format of the Normal style
    b.u8(0x20);                     // general alignment, bottom
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0x00 : 0xFC); // a cell format uses all of its own attributes
    b.u16(0);                  // no borders
    b.u16(0);
    b.u32(0);
    b.u16(0x20C0); // pattern colours: window text on window background
    out.record(XF, b);
}

void writeGlobals(Stream& out, const QString& sheetName, const StringTable& strings, int* sheetOffsetAt)
{
    writeBof(out, 0x0005);
    Bytes codepage;
    codepage.u16(1200); // UTF-16
    out.record(CODEPAGE, codepage);
    Bytes window;
    for (const quint16 v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        window.u16(v);
    out.record(WINDOW1, window);
    for (int i = 0; i < 4; ++i)
        writeFont(out, false); // fonts 0-3 (index 4 does not exist in BIFF)
    writeFont(out, true);      // font 5: titles
    writeFormat(out, kFormatDate, QStringLiteral("DD.MM.YYYY"));
    writeFormat(out, kFormatDateTime, QStringLiteral("DD.MM.YYYY HH:MM:SS"));
    for (int i = 0; i < 15; ++i)
        writeXf(out, 0, 0, true);
    writeXf(out, 0, 0, false);               // 15: default cells
    writeXf(out, 5, 0, false);               // 16: titles
    writeXf(out, 0, kFormatDate, false);     // 17: dates
    writeXf(out, 0, kFormatDateTime, false); // 18: date-times
    Bytes style;
    style.u16(0x8000); // built-in style on XF 0
    style.u8(0);       // "Normal"
    style.u8(0xFF);
    out.record(STYLE, style);
    Bytes sheet;
    sheet.u32(0); // the sheet's position, filled in once known
    sheet.u16(0); // visible worksheet
    sheet.shortString(sheetName);
    *sheetOffsetAt = out.size() + 4;
    out.record(BOUNDSHEET, sheet);
    strings.write(out);
    out.record(EOF_, Bytes());
}

// Days since 30 December 1899, the serial date of Excel's 1900 system.
double serialDate(const QDateTime& moment)
{
    const double days = double(QDate(1899, 12, 30).daysTo(moment.date()));
    return days + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

void writeCellHeader(Bytes& b, int row, int column, quint16 xf)
{
    b.u16(quint16(row));
    b.u16(quint16(column));
    b.u16(xf);
}

void writeNumber(Stream& out, int row, int column, quint16 xf, double value)
{
    Bytes b;
    writeCellHeader(b, row, column, xf);
    b.f64(value);
    out.record(NUMBER, b);
}

void writeText(Stream& out, int row, int column, quint16 xf, quint32 stringIndex)
{
    Bytes b;
    writeCellHeader(b, row, column, xf);
    b.u32(stringIndex);
    out.record(LABELSST, b);
}

void writeCell(Stream& out, StringTable& strings, int row, int column, const QVariant& cell)
{
    switch (cell.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return writeNumber(out, row, column, kXfDefault, cell.toDouble());
    case QMetaType::QDateTime:
        return writeNumber(out, row, column, HasTimeOfDay(cell) ? kXfDateTime : kXfDate,
                           serialDate(cell.toDateTime()));
    default:
        if (cell.isValid())
            writeText(out, row, column, kXfDefault, strings.index(cellText(ExportCellText(cell))));
    }
}

Stream sheetStream(const ExportGrid& grid, StringTable& strings)
{
    Stream out;
    writeBof(out, 0x0010);
    const int columns = int(grid.titles.size());
    Bytes dimensions;
    dimensions.u32(0);
    dimensions.u32(quint32(grid.rows.size() + 1));
    dimensions.u16(0);
    dimensions.u16(quint16(columns));
    dimensions.u16(0);
    out.record(DIMENSIONS, dimensions);
    for (int column = 0; column < columns; ++column) {
        const int pixels = size_t(column) < grid.widths.size() && grid.widths[size_t(column)] > 0
                               ? grid.widths[size_t(column)]
                               : 89;
        Bytes info;
        info.u16(quint16(column));
        info.u16(quint16(column));
        info.u16(quint16(std::min(255 * 256, std::max(1, pixels - 5) * 256 / 7))); // 1/256 of a character
        info.u16(kXfDefault);
        info.u16(0);
        info.u16(0);
        out.record(COLINFO, info);
    }
    for (int column = 0; column < columns; ++column)
        writeText(out, 0, column, kXfTitle, strings.index(cellText(grid.titles[column])));
    for (size_t row = 0; row < grid.rows.size(); ++row)
        for (size_t column = 0; column < grid.rows[row].size(); ++column)
            writeCell(out, strings, int(row + 1), int(column), grid.rows[row][column]);
    Bytes window;
    window.u16(0x06B6); // grid lines, headers, zeros shown; the sheet selected
    window.u16(0);
    window.u16(0);
    window.u16(0x40);
    window.u16(0);
    window.u16(0);
    window.u16(0);
    window.u32(0);
    out.record(WINDOW2, window);
    out.record(EOF_, Bytes());
    return out;
}

QByteArray workbookStream(const ExportGrid& grid)
{
    StringTable strings;
    const Stream sheet = sheetStream(grid, strings); // fills the string table first
    Stream globals;
    int offsetAt = 0;
    writeGlobals(globals, SheetName(grid), strings, &offsetAt);
    qToLittleEndian(quint32(globals.size()), globals.data.data() + offsetAt);
    QByteArray stream = globals.data + sheet.data;
    // Excel reads the workbook stream only from full-size sectors: at least 4096 bytes.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    return stream;
}

QString gsfReason(const GError* error, GsfOutput* output)
{
    if (error)
        return QString::fromUtf8(error->message);
    const GError* outputError = output ? gsf_output_error(output) : nullptr;
    return outputError ? QString::fromUtf8(outputError->message) : QStringLiteral("Write error.");
}

// The compound file with the one stream.
void writeCompoundFile(const QString& path, const QByteArray& stream)
{
    static const bool initialised = [] {
        gsf_init();
        return true;
    }();
    (void)initialised;
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    if (!sink) {
        const QString reason = gsfReason(error, nullptr);
        g_clear_error(&error);
        throw ExportError(reason);
    }
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    GsfOutput* book = gsf_outfile_new_child(ole, "Workbook", FALSE);
    bool ok =
        gsf_output_write(book, size_t(stream.size()), reinterpret_cast<const guint8*>(stream.constData()));
    QString reason = ok ? QString() : gsfReason(nullptr, book);
    ok = gsf_output_close(book) && ok;
    if (reason.isEmpty() && !ok)
        reason = gsfReason(nullptr, book);
    g_object_unref(book);
    const bool closed = gsf_output_close(GSF_OUTPUT(ole));
    if (reason.isEmpty() && !closed)
        reason = gsfReason(nullptr, GSF_OUTPUT(ole));
    g_object_unref(ole);
    if (!gsf_output_is_closed(sink) && !gsf_output_close(sink) && reason.isEmpty())
        reason = gsfReason(nullptr, sink);
    else if (reason.isEmpty() && gsf_output_error(sink))
        reason = gsfReason(nullptr, sink);
    g_object_unref(sink);
    if (!reason.isEmpty())
        throw ExportError(reason);
}

} // namespace

void WriteXls(const ExportGrid& grid, const QString& path)
{
    if (grid.rows.size() + 1 > size_t(kMaxRows) || grid.titles.size() > kMaxColumns)
        throw ExportError(
            QStringLiteral("The grid is larger than an Excel 97-2003 sheet (65536 rows, 256 columns)."));
    writeCompoundFile(path, workbookStream(grid));
}
