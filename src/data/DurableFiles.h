#pragma once

#include <QString>

// File steps that survive a crash or a power cut: each returns an error
// text, empty on success.

// Flushes a file's contents to the disk.
QString SyncFile(const QString& fileName);
// Flushes a folder's entries (a rename in it) to the disk.
QString SyncFolder(const QString& folder);
// Renames source over target in one step, then flushes the folder: target
// is at every moment either the old file or the complete new one.
QString ReplaceFile(const QString& source, const QString& target);
// Copies source to target, replacing it; the copy is not flushed.
QString CopyFile(const QString& source, const QString& target);
