/*
 * Table-driven checks of three SQL translators: TranslateAccessSql to SQLite text,
 * TranslateAccessSqlToPg to server text with numbered parameters and a parameter-name list, and
 * ToPositionalParameters to '?' placeholders. Each entry pairs an input with its exact expected
 * output, so any change in spacing or keyword case fails. The cases cover literals in single and
 * double quotes, which must pass through unchanged, and words that only start with a keyword.
 */
#include "QtPrinters.h"

#include "data/AccessDialect.h"
#include "data/PgDialect.h"

#include <gtest/gtest.h>

namespace
{

// One Access statement and the SQLite text it must become.
struct Translation {
    const char* access;
    const char* sqlite;
};

class AccessDialectTest : public ::testing::TestWithParam<Translation>
{
};

TEST_P(AccessDialectTest, Translates)
{
    EXPECT_EQ(TranslateAccessSql(QString::fromUtf8(GetParam().access)), QString::fromUtf8(GetParam().sqlite));
}

// TOP n is removed and LIMIT n is put at the end of its own SELECT, inside a subquery when TOP is
// there. A #date# becomes a quoted timestamp, with 00:00:00 added when no time is given. Text in
// quotes and names such as TOPSIDE or TOPx are left alone. NOW(), TRUE and False are not changed
// for SQLite.
INSTANTIATE_TEST_SUITE_P(
    Statements, AccessDialectTest,
    ::testing::Values(
        Translation{"SELECT TOP 1 * FROM tools_sklad WHERE QRCode=:pQRCode",
                    "SELECT * FROM tools_sklad WHERE QRCode=:pQRCode LIMIT 1"},
        Translation{"select top 300 a FROM t ORDER BY a;", "select a FROM t ORDER BY a LIMIT 300;"},
        Translation{"SELECT a FROM t WHERE x IN (SELECT TOP 5 y FROM u ORDER BY y) ORDER BY a",
                    "SELECT a FROM t WHERE x IN (SELECT y FROM u ORDER BY y LIMIT 5) ORDER BY a"},
        Translation{"SELECT a FROM t WHERE d BETWEEN #2026-01-01# AND #2026-03-10 23:59:59#",
                    "SELECT a FROM t WHERE d BETWEEN '2026-01-01 00:00:00' AND '2026-03-10 23:59:59'"},
        Translation{"SELECT 'TOP 3 #2026-01-01#' AS txt, \"SELECT TOP 2\" FROM t",
                    "SELECT 'TOP 3 #2026-01-01#' AS txt, \"SELECT TOP 2\" FROM t"},
        Translation{"SELECT a FROM t WHERE s LIKE '%it''s #1#%' AND TOPSIDE=1",
                    "SELECT a FROM t WHERE s LIKE '%it''s #1#%' AND TOPSIDE=1"},
        Translation{"SELECT TOPx FROM t", "SELECT TOPx FROM t"},
        Translation{"UPDATE t SET a=NOW(), b=Now() WHERE c<>TRUE AND d=False",
                    "UPDATE t SET a=NOW(), b=Now() WHERE c<>TRUE AND d=False"}));

// One Access statement, the server text it must become, and the parameter names in the order of
// their $ numbers.
struct PgTranslation {
    const char* access;
    const char* server;
    std::vector<const char*> parameters; // "" is the clock
};

class PgDialectTest : public ::testing::TestWithParam<PgTranslation>
{
};

TEST_P(PgDialectTest, Translates)
{
    // The translation yields both the text and the names that the $ numbers refer to.
    const PgStatement statement = TranslateAccessSqlToPg(QString::fromUtf8(GetParam().access));
    EXPECT_EQ(statement.sql, QString::fromUtf8(GetParam().server));
    QStringList names;
    for (const char* name : GetParam().parameters)
        names << QString::fromUtf8(name);
    // Comparing the whole list checks the order and also that a repeated name is listed only once.
    EXPECT_EQ(statement.parameterNames, names);
}

// Parameter names match without regard to case: :PQRCODE reuses $1 and is listed under its first
// spelling. NOW() and Now( ) both become one clock parameter cast to timestamp, and x::int is not
// taken as a parameter. DateValue becomes date_trunc on a cast. LIKE becomes ILIKE with ESCAPE ''
// unless an ESCAPE is given. ORDER BY gets NULLS FIRST, or NULLS LAST after DESC, unless already
// given. Nothing inside a quoted literal changes, and T.NOW is not a call.
INSTANTIATE_TEST_SUITE_P(
    Statements, PgDialectTest,
    ::testing::Values(
        PgTranslation{"SELECT TOP 1 * FROM t WHERE QRCode=:pQRCode AND b=:pB OR c=:PQRCODE",
                      "SELECT * FROM t WHERE QRCode=$1 AND b=$2 OR c=$1 LIMIT 1",
                      {"pQRCode", "pB"}},
        PgTranslation{"UPDATE t SET a=NOW(), b=Now( ), n=:pN WHERE d < #2026-03-10# AND x::int=1",
                      "UPDATE t SET a=CAST($1 AS timestamp), b=CAST($1 AS timestamp), n=$2 WHERE d < "
                      "'2026-03-10 00:00:00' AND x::int=1",
                      {"", "pN"}},
        PgTranslation{"SELECT DateValue(v.DateOper) AS D, DateValue(NOW()) FROM v",
                      "SELECT date_trunc('day', CAST(v.DateOper AS timestamp)) AS D, date_trunc('day', "
                      "CAST(CAST($1 AS timestamp) AS timestamp)) FROM v",
                      {""}},
        PgTranslation{"SELECT a FROM t WHERE (a LIKE '%фр%' OR b NOT LIKE :pB) AND c LIKE 'x!%' ESCAPE '!'",
                      "SELECT a FROM t WHERE (a ILIKE '%фр%' ESCAPE '' OR b NOT ILIKE $1 ESCAPE '') AND c "
                      "ILIKE 'x!%' ESCAPE '!'",
                      {"pB"}},
        // A pattern that matches every text opening a WHERE is read as "not
        // NULL", which the planner can count; elsewhere it stays a pattern.
        PgTranslation{"SELECT a FROM t WHERE t.Article LIKE '%' AND t.b=1 ORDER BY a; "
                      "SELECT a FROM t WHERE x IN (SELECT y FROM u WHERE u.s like '%') OR c LIKE '%'; "
                      "SELECT a FROM t WHERE NOT a LIKE '%' AND b NOT LIKE '%'; "
                      "SELECT a FROM t WHERE a LIKE '%' ESCAPE '!' AND b LIKE '%' = c; "
                      "SELECT a LIKE '%' FROM t WHERE a LIKE '%%' OR a LIKE '%x'",
                      "SELECT a FROM t WHERE t.Article IS NOT NULL AND t.b=1 ORDER BY a NULLS FIRST; "
                      "SELECT a FROM t WHERE x IN (SELECT y FROM u WHERE u.s IS NOT NULL) OR c ILIKE '%' "
                      "ESCAPE ''; "
                      "SELECT a FROM t WHERE NOT a ILIKE '%' ESCAPE '' AND b NOT ILIKE '%' ESCAPE ''; "
                      "SELECT a FROM t WHERE a ILIKE '%' ESCAPE '!' AND b ILIKE '%' ESCAPE '' = c; "
                      "SELECT a ILIKE '%' ESCAPE '' FROM t WHERE a ILIKE '%%' ESCAPE '' OR a ILIKE '%x' "
                      "ESCAPE ''",
                      {}},
        // Columns with a trigram index are read as text so that the index
        // serves them; other columns, unqualified names and NOT LIKE stay.
        PgTranslation{
            "SELECT a FROM tools_sklad WHERE ( tools_sklad.Article LIKE '%kv%' OR "
            "TOOLS_SKLAD.article  LIKE :pA) AND tools_sklad.Comment LIKE '%Ф%' AND "
            "tools_sklad.ISO LIKE '%P%' AND Article LIKE '%k%' AND tools_sklad.Article NOT LIKE 'x' "
            "AND t.Article LIKE 'y' AND tools_sklad.Article LIKE '%'",
            "SELECT a FROM tools_sklad WHERE ( tools_sklad.Article::text ILIKE '%kv%' ESCAPE '' OR "
            "TOOLS_SKLAD.article::text  ILIKE $1 ESCAPE '') AND tools_sklad.Comment::text ILIKE '%Ф%' "
            "ESCAPE '' AND tools_sklad.ISO ILIKE '%P%' ESCAPE '' AND Article ILIKE '%k%' ESCAPE '' "
            "AND tools_sklad.Article NOT ILIKE 'x' ESCAPE '' AND t.Article ILIKE 'y' ESCAPE '' AND "
            "tools_sklad.Article::text ILIKE '%' ESCAPE ''",
            {"pA"}},
        PgTranslation{
            "SELECT TOP 300 a FROM t ORDER BY t.D DESC, RL, Article ASC, DateOper desc",
            "SELECT a FROM t ORDER BY t.D DESC NULLS LAST, RL NULLS FIRST, Article ASC NULLS FIRST, "
            "DateOper desc NULLS LAST LIMIT 300",
            {}},
        PgTranslation{"SELECT a FROM t WHERE x IN (SELECT TOP 5 y FROM u ORDER BY y DESC) ORDER BY a; "
                      "SELECT 'ORDER BY b' FROM t ORDER BY b NULLS LAST",
                      "SELECT a FROM t WHERE x IN (SELECT y FROM u ORDER BY y DESC NULLS LAST LIMIT 5) ORDER "
                      "BY a NULLS FIRST; SELECT 'ORDER BY b' FROM t ORDER BY b NULLS LAST",
                      {}},
        PgTranslation{"SELECT 'NOW() :pX LIKE' AS txt, T.NOW, TRUE FROM (a LEFT JOIN b ON a.k = b.k) LEFT "
                      "JOIN c ON b.j = c.j WHERE a.f<>False",
                      "SELECT 'NOW() :pX LIKE' AS txt, T.NOW, TRUE FROM (a LEFT JOIN b ON a.k = b.k) LEFT "
                      "JOIN c ON b.j = c.j WHERE a.f<>False",
                      {}}));

// Unlike the server form, each occurrence gets its own '?'. The name is listed once per
// occurrence, and a colon name inside quotes is not a parameter.
TEST(PositionalParametersTest, NamesInOrderOutsideLiteralsRepeatedNamesKept)
{
    const PositionalSql p = ToPositionalParameters(QStringLiteral(
        "UPDATE t SET Kolvo=Kolvo-:pN, KolvoVCehu=KolvoVCehu+:pN, c=':notParam' WHERE ToolId=:pToolId"));
    EXPECT_EQ(
        p.sql,
        QStringLiteral("UPDATE t SET Kolvo=Kolvo-?, KolvoVCehu=KolvoVCehu+?, c=':notParam' WHERE ToolId=?"));
    // pN appears twice because it is used twice.
    EXPECT_EQ(p.parameterNames, (QStringList{"pN", "pN", "pToolId"}));
}

} // namespace
