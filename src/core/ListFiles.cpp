/*
 * Reads and writes line lists through the small-file guard. Loading decodes the bytes, splits them
 * on LF and strips a trailing CR. Saving refuses any path that could not be read and writes
 * through QSaveFile, so a failed write leaves the old file as it was. The trim helpers cut a list
 * to n entries from one end.
 */
#include "core/ListFiles.h"

#include "core/LogError.h"
#include "core/SmallFile.h"
#include "core/TextDecoding.h"

#include <QSaveFile>

QStringList LoadListFile(const QString& fileName)
{
    const SmallFile file = ReadSmallFile(fileName, kMaxListFileSize);
    if (file.status != SmallFileStatus::Ok) {
        // A missing file is simply an empty list and is not reported; any other refusal is logged
        // without a box.
        if (file.status != SmallFileStatus::Missing)
            LogError(QStringLiteral("{AB22EB30-7360-4D0E-AE4F-ACEAC06A2BCE}"), false,
                     fileName + QStringLiteral(": ") + file.error);
        return {};
    }
    QStringList lines = DecodeText(file.bytes).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Example: "a\r\nb\r\n" splits into a, b and an empty last piece, which is dropped; an empty
    // file gives no entries.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the break after the last entry
    return lines;
}

bool SaveListFile(const QString& fileName, const QStringList& items)
{
    QString error;
    if (!MayReplaceSmallFile(fileName, kMaxListFileSize, &error)) {
        // Never read, so never replaced: what is there is not ours to lose.
        LogError(QStringLiteral("{E948A9CA-D7B4-4BCE-947E-02F97B21F8B7}"), false,
                 fileName + QStringLiteral(": ") + error);
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& item : items)
        if (!item.contains(QLatin1Char('\r')) && !item.contains(QLatin1Char('\n'))) // one entry, one line
            bytes += item.toUtf8() + "\r\n";
    file.write(bytes);
    return file.commit();
}

void KeepLastItems(QStringList* list, int n)
{
    if (!list)
        return;
    // A negative n counts as zero, which empties the list; size 5 with n 3 gives an excess of 2.
    const qsizetype excess = list->size() - std::max(n, 0);
    if (excess > 0)
        list->remove(0, excess);
}

void KeepFirstItems(QStringList* list, int n)
{
    if (!list)
        return;
    const qsizetype excess = list->size() - std::max(n, 0);
    if (excess > 0)
        list->remove(list->size() - excess, excess);
}
