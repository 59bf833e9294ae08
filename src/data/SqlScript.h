#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TDbQuery;

// A script file's text: UTF-8, a leading byte-order mark skipped.
QString DecodeSqlScript(const QByteArray& bytes);

// The pieces between semicolons, in file order (piece n is at index n-1),
// trimmed of blanks and control characters; empty pieces keep their place.
// The split knows no SQL: a semicolon in a literal or a comment splits too.
QStringList SplitSqlScript(const QString& text);

// Called before each piece and once more before the commit, with the pieces
// done and their count; false cancels.
using SqlScriptProgress = std::function<bool(int done, int total)>;

// Runs the script file's statements on the command's connection in one
// transaction. A failing piece is logged and the user asked whether to go
// on; No, a cancel or any other failure rolls everything back and says so.
// Returns whether the script was committed.
bool RunSqlScriptFile(TDbQuery& command, const QString& fileName, const SqlScriptProgress& progress = {});
