#include "QtPrinters.h"

#include "data/AccessDialect.h"

#include <gtest/gtest.h>

namespace
{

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

TEST(PositionalParametersTest, NamesInOrderOutsideLiteralsRepeatedNamesKept)
{
    const PositionalSql p = ToPositionalParameters(QStringLiteral(
        "UPDATE t SET Kolvo=Kolvo-:pN, KolvoVCehu=KolvoVCehu+:pN, c=':notParam' WHERE ToolId=:pToolId"));
    EXPECT_EQ(
        p.sql,
        QStringLiteral("UPDATE t SET Kolvo=Kolvo-?, KolvoVCehu=KolvoVCehu+?, c=':notParam' WHERE ToolId=?"));
    EXPECT_EQ(p.parameterNames, (QStringList{"pN", "pN", "pToolId"}));
}

} // namespace
