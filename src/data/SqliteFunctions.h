#pragma once

#include <QString>

struct sqlite3;

// The collation of every text column and of the indexes on them. It has a
// name of its own, so the stock sqlite3 tool, which lacks it, fails loudly
// ("no such collation sequence") on whatever needs that order (VACUUM,
// REINDEX, a search by login) instead of building indexes in another order,
// and still reads everything else.
inline constexpr char kTextCollation[] = "KERVALA_NOCASE";

// Makes a SQLite connection behave like the original engine for the
// program's statements: NOW() and DateValue() on the program's clock, LIKE
// and the text collation ignoring letter case in every alphabet. NOCASE is
// given the same order, for files made before the collation had its own
// name until they are converted (a read-only one never is).
void RegisterSqlFunctions(sqlite3* db);

// The comparison behind the text collation and LIKE: case folded, any alphabet.
int CompareNoCase(const char* a, int aLength, const char* b, int bLength);
bool LikeNoCase(const QString& pattern, const QString& text, QChar escape = QChar());
