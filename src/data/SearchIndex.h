#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;
class TSearchStatements;

// The trigram index over the text columns users search by substring
// (article, inserts, use, comment). A table of the file, kept in step with
// tools_sklad by triggers, so any program writing the file keeps it right.
inline const QString kSearchTable = QStringLiteral("tools_sklad_search");

// The statements that make the index and its triggers, and the one that then
// fills it from the rows present.
QStringList SearchIndexStatements();
QString FillSearchIndexStatement();

// Reports how far building the index on an existing file has come; called
// between batches with the rows done and the rows in all.
using SearchIndexProgress = std::function<void(qint64 done, qint64 total)>;
// The program's way of showing that progress (set once at start; empty in tests).
void SetSearchIndexProgress(SearchIndexProgress progress);
// Passes progress to that way; a server's indexes are built in steps too.
void ReportSearchIndexProgress(qint64 done, qint64 total);

// Gives a file made before the index existed its index, in one transaction.
// Does nothing when the index is there or the file is read-only. Throws
// DbError when building fails (the file is then left as it was).
void EnsureSearchIndex(sqlite3* db);

// The statement to run for sql: with a group of substring conditions that
// the index narrows to fewer rows than walking the catalogue in its order
// would read, that group is restricted to the index's rows; otherwise sql
// as it is. Either way the rows and their order are the same. With listRows
// the rows are listed by key, read from the index beforehand: the caller
// runs the statement in the same read transaction, so it sees the same rows.
QString UseSearchIndex(sqlite3* db, const QString& sql, bool listRows = false);
// The same with the connection's search statements, prepared once.
QString UseSearchIndex(TSearchStatements& statements, const QString& sql, bool listRows = false);
