#include "catalogue/export/ExportFile.h"

#include "catalogue/export/ExportWriters.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{

void writeFormat(const ExportGrid& grid, ExportFormat format, const QString& path)
{
    switch (format) {
    case ExportFormat::Xlsx:
        return WriteXlsx(grid, path);
    case ExportFormat::Xls:
        return WriteXls(grid, path);
    case ExportFormat::Csv:
        return WriteCsv(grid, path);
    case ExportFormat::Html:
        return WriteHtml(grid, path);
    case ExportFormat::Xml:
        return WriteSpreadsheetMl(grid, path);
    case ExportFormat::Rtf:
        return WriteRtf(grid, path);
    case ExportFormat::Txt:
        return WriteTxt(grid, path);
    }
}

} // namespace

void ExportToFile(const ExportGrid& grid, ExportFormat format, const QString& fileName)
{
    const QFileInfo target(fileName);
    // Reserves a fresh name in the same folder, so the rename stays on one file system.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!part.open())
        throw ExportError(part.errorString());
    const QString partPath = part.fileName();
    part.close();
    try {
        writeFormat(grid, format, partPath);
    } catch (...) {
        QFile::remove(partPath);
        throw;
    }
    part.setAutoRemove(false);
    // The reserved name is private to its owner; the export is an ordinary file.
    QFile::setPermissions(partPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(fileName).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partPath);
        throw ExportError(reason);
    }
}
