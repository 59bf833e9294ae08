#include "core/ListFiles.h"

#include "core/IniFile.h"

#include <QFile>
#include <QSaveFile>

QStringList LoadListFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = DecodeText(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the break after the last entry
    return lines;
}

bool SaveListFile(const QString& fileName, const QStringList& items)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& item : items)
        bytes += item.toUtf8() + "\r\n";
    file.write(bytes);
    return file.commit();
}

void KeepLastItems(QStringList* list, int n)
{
    if (!list)
        return;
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
