#pragma once

#include <QString>
#include <QStringList>

// Turns a statement of the Access dialect the program speaks into SQLite,
// outside string literals:
//   SELECT TOP n ...        ->  SELECT ... LIMIT n   (at the end of that SELECT)
//   #2026-03-10 23:59:59#   ->  '2026-03-10 23:59:59' (a date alone gets 00:00:00)
// NOW(), DateValue(), TRUE/False, <>, nested LEFT JOINs and :pName need no
// change: the functions are registered on the connection.
QString TranslateAccessSql(const QString& sql);

// Replaces every :name placeholder outside literals by '?' and lists the
// names in order of appearance (a name used twice appears twice).
struct PositionalSql {
    QString sql;
    QStringList parameterNames;
};
PositionalSql ToPositionalParameters(const QString& sql);
