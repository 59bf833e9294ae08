#pragma once

#include <QString>

struct sqlite3;

// Makes a SQLite connection behave like the original engine for the
// program's statements: NOW() and DateValue() on the program's clock, LIKE
// and the NOCASE collation (which every text column uses) ignoring letter
// case in every alphabet. Overriding the built-in NOCASE keeps the file
// readable by the stock sqlite3 tool, which then folds Latin letters only.
void RegisterSqlFunctions(sqlite3* db);

// The comparison behind NOCASE and LIKE: case folded, any alphabet.
int CompareNoCase(const char* a, int aLength, const char* b, int bLength);
bool LikeNoCase(const QString& pattern, const QString& text, QChar escape = QChar());
