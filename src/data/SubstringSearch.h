#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Finds in a statement the groups of substring conditions that the trigram
// search index can answer, e.g.
//   (tools_sklad.Article LIKE '%KV-05%' OR tools_sklad.Article LIKE '%фреза%')
// and writes the index query that returns a superset of the rows each group
// matches. Pure text work; the statement is in SQLite's dialect.
struct SearchGroup {
    qsizetype begin = 0; // the opening parenthesis
    qsizetype end = 0;   // one past the closing parenthesis
    QString column;      // Article, Plastin, Primen or Comment
    QString matchQuery;  // FTS5 query on the search table
};

// The tools_sklad text columns that the search table indexes.
const QStringList& SearchColumns();

// Letters that the program's case folding reaches from other characters the
// index does not fold to them (KELVIN SIGN to k, the old Cyrillic forms to в,
// о, т ...): by folded letter, those other characters. The index is asked
// for every such spelling, so a row holding one is still found.
using FoldGaps = QHash<QChar, QString>;

// All characters outside ASCII and basic Cyrillic that the program folds into
// a letter of those; the index's own folding then removes those it shares.
FoldGaps ProgramFoldsIntoBasicLetters();

// Whether the index may hold a look-alike spelling at all; most never occur,
// and leaving them out keeps the index query quick.
using SpellingCheck = std::function<bool(const QString& spelling)>;

std::vector<SearchGroup> FindSearchGroups(const QString& sql, const FoldGaps& gaps,
                                          const SpellingCheck& spellingOccurs = {});

// The runs of a LIKE pattern that the index can look up: the pieces between
// wildcards and characters outside ASCII and basic Cyrillic (whose folding
// the index may not share), of three characters or more.
QStringList SearchableRuns(const QString& likePattern);

// The statement with the group narrowed to the rows the index finds:
// "(group AND tools_sklad.ToolId IN (SELECT rowid FROM ... MATCH ...))".
// The group's own condition stays, so the rows are the same.
QString RestrictToSearchIndex(const QString& sql, const SearchGroup& group, const QString& searchTable);
