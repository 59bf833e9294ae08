#pragma once

#include "catalogue/FilterState.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The seven export formats, in the order the save dialog offers them.
enum class ExportFormat { Xlsx, Xls, Csv, Html, Xml, Rtf, Txt };

// The save dialog's filter entries, in that order.
QStringList ExportFilters();
QString ExportFilterText();                   // the entries joined for the dialog
QString ExportExtension(ExportFormat format); // without the dot

// The format of a filter entry as the dialog returns it.
std::optional<ExportFormat> ExportFormatOfFilter(const QString& filter);
// The format named by a file's extension (letter case ignored).
std::optional<ExportFormat> ExportFormatOfFile(const QString& fileName);

// The page's name in the language ("Склад", "Written off"...).
QString ExportPageName(CatalogPage page, int lang);
// The proposed file name: the page's prefix in the language, then the date
// as yyyy.mm.dd, e.g. "Written off_2024.03.15".
QString ExportFileName(CatalogPage page, int lang, const QDate& today);
