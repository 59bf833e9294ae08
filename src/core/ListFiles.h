#pragma once

#include <QString>
#include <QStringList>

// The small list files of the config directory: one entry per line, CR LF,
// written as UTF-8 without byte-order mark; read with or without a UTF-8 or
// UTF-16 byte-order mark, and as Windows-1251 when not valid UTF-8. A file
// that is not a regular file or is too large reads as empty and is never
// overwritten (reported in Err.log); an entry with a line break is left out.
QStringList LoadListFile(const QString& fileName);
bool SaveListFile(const QString& fileName, const QStringList& items);

// Trim a list to at most n entries, dropping from the front / from the end.
void KeepLastItems(QStringList* list, int n);
void KeepFirstItems(QStringList* list, int n);
