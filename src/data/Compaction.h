#pragma once

#include <QString>

#include <functional>

class TDbConnection;

// Files beside the database file.
inline const QString kCompactionMarkerName = QStringLiteral("kervala.comp");
inline const QString kBackupName = QStringLiteral("kervala.backup");
inline const QString kCompactTargetName = QStringLiteral("kervala_temp_compact");

// Backs the database file up and compacts it when the marker says it is due
// (every ten days) and nobody uses the file: neither this program's connection
// nor any other running copy, nor another process in a transaction. Reports
// its failures and restores the file from the backup when it went missing.
// True when the database may be used now (compacted, not due, or in use),
// false after a failure.
bool AutoCompactDatabase(const QString& file, TDbConnection& connection);

// Compacts the file in place: a compacted copy, flushed to the disk, is
// renamed over the file in one step. True on success; a file in use is
// reported as a failure.
bool CompactDatabaseFile(const QString& file);

// Fault injection for tests: called before each step of the compaction.
enum class CompactionStep { Backup, Engine, Replace };
void SetCompactionStepHook(std::function<void(CompactionStep)> hook);
