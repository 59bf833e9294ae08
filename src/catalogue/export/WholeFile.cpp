/*
 * Writes the bytes to the path, truncating any old content. If opening, writing every byte,
 * flushing or closing fails, it throws ExportError with Qt's error text.
 */
#include "catalogue/export/ExportWriters.h"

#include <QFile>

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ExportError(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw ExportError(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw ExportError(file.errorString());
}
