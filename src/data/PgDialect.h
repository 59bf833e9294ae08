#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The program's Access dialect on a PostgreSQL server. On top of the
// translation every engine gets (TOP, #dates#, see AccessDialect.h):
//   :pName          ->  $n (a name used twice is one parameter)
//   NOW()           ->  a parameter carrying the program's clock, as a timestamp
//   DateValue(x)    ->  date_trunc('day', CAST(x AS timestamp))
//   a LIKE 'p'      ->  a ILIKE 'p' ESCAPE '' (case folded in every alphabet by
//                       the text collation; no escape character, as in the file)
//                       (a::text ILIKE ... for a column with a trigram index,
//                       see PgSearchIndex.h, so that the index serves it)
//   ORDER BY a, b DESC  ->  ORDER BY a NULLS FIRST, b DESC NULLS LAST (the file's
//                       place for NULLs; indexes meant for an order say the same)
// TRUE/False, <>, nested joins and LIMIT read the same on the server.
struct PgStatement {
    QString sql;
    // One entry per $n: the parameter's name, or empty for the clock (NOW()).
    QStringList parameterNames;
    // The statement's own spelling of its words, by their lower case.
    QHash<QString, QString> spellings;
};
PgStatement TranslateAccessSqlToPg(const QString& sql);

// The server names unquoted columns in lower case; the program sees them as
// the statement spells them, else as the store's schema does (grid titles,
// field lists), as on the file.
QString PgFieldSpelling(const PgStatement& statement, const QString& serverName);

// The server side of the store's schema, as the file's KERVALA_NOCASE gives
// it: text columns compare, group and LIKE without regard to letter case in
// every alphabet (citext), and sort by the case-folded code points (under
// collation "C"), so rows and their order are the file's.
// Dates are timestamp columns, flags boolean, keys integer.
QString PgTextColumnType();
// What a server database needs before its tables: the citext extension and
// the collation PgTextColumnType names. Safe to run again.
QStringList PgTextSetupStatements();
// Indexes the text handling needs beyond the table's own (none: citext's
// default operator class orders as the comparisons do).
QStringList PgTextIndexStatements();

// The table an INSERT statement writes into (lower case, as the server
// folds it), or empty for any other statement.
QString PgInsertTable(const QString& sql);
