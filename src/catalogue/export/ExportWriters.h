#pragma once

#include "catalogue/export/ExportGrid.h"

// One writer per format. Each writes the whole grid (title row first) to
// the path and throws ExportError with the reason when it cannot.
void WriteXlsx(const ExportGrid& grid, const QString& path); // Excel 2007+ workbook
void WriteXls(const ExportGrid& grid, const QString& path);  // Excel 97-2003 workbook (BIFF8)
void WriteCsv(const ExportGrid& grid, const QString& path);  // RFC 4180, UTF-8 with a byte-order mark
void WriteHtml(const ExportGrid& grid, const QString& path); // UTF-8 document with one table
void WriteSpreadsheetMl(const ExportGrid& grid, const QString& path); // XML Spreadsheet 2003
void WriteRtf(const ExportGrid& grid, const QString& path);           // RTF table
void WriteTxt(const ExportGrid& grid, const QString& path);           // tab-separated UTF-8

// Writes bytes as the whole file, reporting a short write (a full disk) too.
void WriteWholeFile(const QString& path, const QByteArray& bytes);
