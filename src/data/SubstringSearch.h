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
    QString matchQuery;  // FTS5 query on the search table; empty when it needs short runs looked up
    // SQL expression giving the FTS5 query: matchQuery quoted, or with the
    // expressions of short runs joined in.
    QString matchExpression;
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

// The SQL expression giving the FTS5 query for a run of one or two letters in
// a column (too short for a trigram); empty when the index cannot answer it.
using ShortRunExpression = std::function<QString(const QString& column, const QString& run)>;

std::vector<SearchGroup> FindSearchGroups(const QString& sql, const FoldGaps& gaps,
                                          const SpellingCheck& spellingOccurs = {},
                                          const ShortRunExpression& shortRun = {});

// The runs of a LIKE pattern that the index can look up: the pieces between
// wildcards and characters outside ASCII and basic Cyrillic (whose folding
// the index may not share), of three characters or more.
QStringList SearchableRuns(const QString& likePattern);

// The longest run of a LIKE pattern made of ASCII and basic Cyrillic
// characters that the index folds as the program does, when it is shorter
// than three characters; empty when there is none.
QString ShortRun(const QString& likePattern, const FoldGaps& gaps);

// A piece of SQL with its string literals as numbered parameters, from
// ?firstParameter on, and the literals' texts in that order: a statement
// made of it serves whatever text was typed.
struct BoundLiterals {
    QString sql;
    QStringList values;
};
BoundLiterals BindLiterals(const QString& sql, int firstParameter);

// A text as an SQL string literal.
QString SqlLiteral(const QString& text);

// The statement with the group narrowed to the rows the index finds:
// "(group AND tools_sklad.ToolId IN (SELECT rowid FROM ... MATCH ...))".
// The group's own condition stays, so the rows are the same.
QString RestrictToSearchIndex(const QString& sql, const SearchGroup& group, const QString& searchTable);

// The same with the rows the index found listed by key:
// "(group AND tools_sklad.ToolId IN (3, 17, ...))".
QString RestrictToRows(const QString& sql, const SearchGroup& group, const std::vector<qint64>& toolIds);
