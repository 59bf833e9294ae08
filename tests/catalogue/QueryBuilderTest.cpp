/*
 * Checks BuildCatalogueQuery, which turns a FilterState into one SQL statement for the catalogue
 * page it names. StateOf builds each state with a starting page and a pinned today, then lets the
 * case's setUp fill fields, so a case can also switch the page. One suite compares whole
 * statements per page. The other cuts out the text between " WHERE" and " ORDER BY" and checks how
 * the article, numeric, text, memo, alloy, page and date fields become conditions, and the order
 * in which they are joined with AND.
 */
#include "QtPrinters.h"

#include "catalogue/QueryBuilder.h"

#include <gtest/gtest.h>

namespace
{

// A named case: setUp fills the fields under test on a prepared state, and expected is the UTF-8
// text the builder must produce, either the whole statement or only its WHERE part.
struct QueryCase {
    const char* name;
    // A plain function pointer, so the cases' lambdas must capture nothing in order to convert to
    // it.
    void (*setUp)(FilterState&);
    const char* expected;
};

// Prints only the case name in failure messages instead of the struct's bytes.
void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << c.name;
}

// Uses the case name as the test name; googletest accepts only letters, digits and underscores
// here, so every name keeps that form.
std::string CaseName(const ::testing::TestParamInfo<QueryCase>& info)
{
    return info.param.name;
}

FilterState StateOf(const QueryCase& c, CatalogPage page)
{
    // The page is set before setUp so a case may override it; today is pinned so a date range
    // ending at today gives the same text on every run.
    FilterState state;
    state.page = page;
    state.today = QDate(2026, 3, 15);
    c.setUp(state);
    return state;
}

// Whole statements: head, WHERE text and order clause of each page.
class CatalogueQueryTest : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P(CatalogueQueryTest, BuildsStatement)
{
    const QueryCase& c = GetParam();
    // Starts on the Sklad page; cases for the other pages set s.page in setUp.
    EXPECT_EQ(BuildCatalogueQuery(StateOf(c, CatalogPage::Sklad)), QString::fromUtf8(c.expected));
}

// Sklad selects its own columns and the type name, adds Arhiv=False and orders by a fixed list of
// its columns; Vidano, Peretochka and Spisano join their table to tools_sklad, the type and two
// aliases of sotrudniki, ordering by their own id descending; Zakupka joins only tools_sklad and
// the type. Each statement takes TOP 300 and opens its WHERE with an article condition, LIKE '%'
// when nothing is typed.
INSTANTIATE_TEST_SUITE_P(
    Pages, CatalogueQueryTest,
    ::testing::Values(
        QueryCase{"StockNothingFilled", [](FilterState&) {},
                  "SELECT TOP 300 tools_sklad.*, tools_tip.Tip FROM tools_sklad LEFT JOIN tools_tip ON "
                  "tools_sklad.TipId=tools_tip.TipId WHERE tools_sklad.Article LIKE '%' AND "
                  "tools_sklad.Arhiv=False "
                  "ORDER BY D DESC, RL DESC, FL DESC, L DESC, R1 DESC, PA DESC, P DESC, Z DESC, PlnR ASC, "
                  "RROt ASC"},
        QueryCase{
            "StockArticleTypeAndSizes",
            [](FilterState& s) {
                // The comma splits the article into two OR'd patterns, with the blank after it
                // trimmed.
                s.article = "GM, 12";
                s.tipId = "7";
                s.D = "10";
                // A trailing dash makes an open range, so FL becomes BETWEEN 20 AND 10000 instead
                // of the FL >= form a plain number gets.
                s.FL = "20-";
                // Kolvo > 0 lands after the type condition and before Arhiv=False.
                s.kolvoBolshe0 = true;
            },
            "SELECT TOP 300 tools_sklad.*, tools_tip.Tip FROM tools_sklad LEFT JOIN tools_tip ON "
            "tools_sklad.TipId=tools_tip.TipId WHERE (tools_sklad.Article LIKE '%GM%' OR tools_sklad.Article "
            "LIKE '%12%') AND tools_sklad.TipId=7 AND tools_sklad.Kolvo > 0 AND tools_sklad.Arhiv=False AND "
            "tools_sklad.D=10 AND tools_sklad.FL BETWEEN 20 AND 10000 ORDER BY D DESC, RL DESC, FL DESC, L "
            "DESC, R1 DESC, PA DESC, P DESC, Z DESC, PlnR ASC, RROt ASC"},
        QueryCase{
            "IssuedNothingFilled", [](FilterState& s) { s.page = CatalogPage::Vidano; },
            "SELECT TOP 300 tools_vidano.*, tools_sklad.*, tools_tip.Tip, operator.UFIO AS OperFIO, "
            "kladovshik.UFIO AS KladFIO FROM (((tools_vidano LEFT JOIN tools_sklad ON tools_vidano.ToolId = "
            "tools_sklad.ToolId) LEFT JOIN tools_tip ON tools_sklad.TipId = tools_tip.TipId) LEFT JOIN "
            "sotrudniki AS operator ON tools_vidano.OperatorId = operator.UserId) LEFT JOIN sotrudniki AS "
            "kladovshik ON tools_vidano.KladovshikId = kladovshik.UserId WHERE tools_sklad.Article LIKE '%' "
            "ORDER BY tools_vidano.VidanoId DESC"},
        QueryCase{
            "RegrindingByTypeEmployeesAndDates",
            [](FilterState& s) {
                // Type, both employees and both dates apply on this page; the dates span from the
                // first second of the first day to 23:59:59 of the last.
                s.page = CatalogPage::Peretochka;
                s.tipId = "4";
                s.operatorId = "12";
                s.kladovshikId = "3";
                s.dateOt = QDate(2026, 2, 1);
                s.dateDo = QDate(2026, 2, 28);
            },
            "SELECT TOP 300 tools_peretochka.*, tools_sklad.*, tools_tip.Tip, operator.UFIO AS OperFIO, "
            "kladovshik.UFIO AS KladFIO FROM (((tools_peretochka LEFT JOIN tools_sklad ON "
            "tools_peretochka.ToolId = tools_sklad.ToolId) LEFT JOIN tools_tip ON tools_sklad.TipId = "
            "tools_tip.TipId) LEFT JOIN sotrudniki AS operator ON tools_peretochka.OperatorId = "
            "operator.UserId) LEFT JOIN sotrudniki AS kladovshik ON tools_peretochka.KladovshikId = "
            "kladovshik.UserId WHERE tools_sklad.Article LIKE '%' AND tools_sklad.TipId=4 AND "
            "tools_peretochka.OperatorId = 12 AND tools_peretochka.KladovshikId = 3 AND "
            "tools_peretochka.DateOper BETWEEN #2026-02-01 00:00:00# AND #2026-02-28 23:59:59# ORDER BY "
            "tools_peretochka.PeretochkaId DESC"},
        QueryCase{
            "WrittenOffBySize",
            [](FilterState& s) {
                s.page = CatalogPage::Spisano;
                // A size filter on a movement page still targets the tools_sklad column reached
                // through the join.
                s.D = "8";
            },
            "SELECT TOP 300 tools_spisano.*, tools_sklad.*, tools_tip.Tip, operator.UFIO AS OperFIO, "
            "kladovshik.UFIO AS KladFIO FROM (((tools_spisano LEFT JOIN tools_sklad ON tools_spisano.ToolId "
            "= "
            "tools_sklad.ToolId) LEFT JOIN tools_tip ON tools_sklad.TipId = tools_tip.TipId) LEFT JOIN "
            "sotrudniki AS operator ON tools_spisano.OperatorId = operator.UserId) LEFT JOIN sotrudniki AS "
            "kladovshik ON tools_spisano.KladovshikId = kladovshik.UserId WHERE tools_sklad.Article LIKE '%' "
            "AND tools_sklad.D=8 ORDER BY tools_spisano.SpisanoId DESC"},
        QueryCase{
            "PurchaseNothingFilled", [](FilterState& s) { s.page = CatalogPage::Zakupka; },
            "SELECT TOP 300 tools_zakupka.*, tools_sklad.*, tools_tip.Tip FROM (tools_zakupka LEFT JOIN "
            "tools_sklad ON tools_zakupka.ToolId = tools_sklad.ToolId) LEFT JOIN tools_tip ON "
            "tools_sklad.TipId = tools_tip.TipId WHERE tools_sklad.Article LIKE '%' ORDER BY "
            "tools_sklad.TipId"}),
    CaseName);

// The WHERE text alone. The purchase page adds no pieces of its own, so it is the
// starting page here unless a case is about the pieces of another page.
class CatalogueQueryWhereTest : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P(CatalogueQueryWhereTest, BuildsWhereText)
{
    const QueryCase& c = GetParam();
    const QString statement = BuildCatalogueQuery(StateOf(c, CatalogPage::Zakupka));
    // The first " WHERE" is taken because the head has none, and the last " ORDER BY", so an
    // article literal containing that text cannot cut the WHERE short; the cut keeps the leading
    // space.
    const qsizetype where = statement.indexOf(QStringLiteral(" WHERE"));
    const qsizetype order = statement.lastIndexOf(QStringLiteral(" ORDER BY"));
    // ASSERT rather than EXPECT, because mid with a bad position would compare meaningless text;
    // the whole statement is printed on failure.
    ASSERT_TRUE(where >= 0 && order > where) << statement.toStdString();
    EXPECT_EQ(statement.mid(where, order - where), QString::fromUtf8(c.expected));
}

// Article pieces are trimmed and blank ones dropped; if none remain the condition falls back to
// LIKE '%'. Each remaining piece becomes LIKE '%piece%', OR'd inside parentheses, with every
// apostrophe doubled so the literal cannot be closed early, as the injection-shaped case shows.
INSTANTIATE_TEST_SUITE_P(
    Article, CatalogueQueryWhereTest,
    ::testing::Values(QueryCase{"OnlySeparatorsMatchAll", [](FilterState& s) { s.article = " ,, "; },
                                " WHERE tools_sklad.Article LIKE '%'"},
                      QueryCase{"BlankPiecesSkipped", [](FilterState& s) { s.article = " A , ,B "; },
                                " WHERE (tools_sklad.Article LIKE '%A%' OR tools_sklad.Article LIKE '%B%')"},
                      QueryCase{"DoubleSlashCutBySlash",
                                [](FilterState& s) {
                                    // Split settings 2 and 3 both yield the same two patterns for
                                    // "A//B", while the default in the next case keeps it as one
                                    // piece.
                                    s.article = "A//B";
                                    s.articleSplit = 2;
                                },
                                " WHERE (tools_sklad.Article LIKE '%A%' OR tools_sklad.Article LIKE '%B%')"},
                      QueryCase{"DoubleSlashCutByDoubleSlash",
                                [](FilterState& s) {
                                    s.article = "A//B";
                                    s.articleSplit = 3;
                                },
                                " WHERE (tools_sklad.Article LIKE '%A%' OR tools_sklad.Article LIKE '%B%')"},
                      QueryCase{"DoubleSlashKeptByComma", [](FilterState& s) { s.article = "A//B"; },
                                " WHERE (tools_sklad.Article LIKE '%A//B%')"},
                      QueryCase{"ApostropheDoubled", [](FilterState& s) { s.article = "O'Neil"; },
                                " WHERE (tools_sklad.Article LIKE '%O''Neil%')"},
                      QueryCase{"QuoteCannotEndTheLiteral",
                                [](FilterState& s) { s.article = "x' OR 1=1 OR 'y"; },
                                " WHERE (tools_sklad.Article LIKE '%x'' OR 1=1 OR ''y%')"}),
    CaseName);

// A value with a dash is a range: a missing lower bound becomes 0 and a missing upper bound 10000,
// and a bound that is not a number takes the same default. Spaces are removed before parsing, so
// "1 2" is 12 and a value of only spaces adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CatalogueQueryWhereTest,
    ::testing::Values(
        QueryCase{"RangeOpenBelow", [](FilterState& s) { s.D = "-5"; },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.D BETWEEN 0 AND 5"},
        QueryCase{"RangeOpenAbove", [](FilterState& s) { s.D = "5-"; },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.D BETWEEN 5 AND 10000"},
        QueryCase{"RangeExtraPiecesIgnoredAndTextBoundsDefault",
                  [](FilterState& s) {
                      // The third piece is ignored, giving BETWEEN 1 AND 2, and both of P's
                      // non-numeric bounds fall back to 0 and 10000.
                      s.D = "1-2-3";
                      s.P = "x-y";
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.D BETWEEN 1 AND 2 AND tools_sklad.P "
                  "BETWEEN 0 AND 10000"},
        QueryCase{
            "BlanksRemoved",
            [](FilterState& s) {
                s.D = "1 2";
                s.RL = "   ";
                // With its spaces removed this reads "2-4" and stays a range.
                s.Z = " 2 - 4 ";
            },
            " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.D=12 AND tools_sklad.Z BETWEEN 2 AND 4"},
        QueryCase{"NotANumberIsZero",
                  [](FilterState& s) {
                      // A plain value that is not a finite number becomes 0, so even "inf" and
                      // "nan" give =0 rather than being dropped.
                      s.D = "abc";
                      s.R1 = "inf";
                      s.Dm = "nan";
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.D=0 AND tools_sklad.R1=0 AND "
                  "tools_sklad.Dm=0"},
        QueryCase{
            "ShortestFormWithSixDigits",
            [](FilterState& s) {
                // Numbers are written in shortest form with six significant digits: 2.50 gives
                // 2.5, 010 gives 10, 1234567 rounds to 1234570, 0.000001 turns into 1e-06, and
                // 9999.999 rounds up to 10000.
                s.D = "2.50";
                s.FL = "9999.999";
                s.R1 = "0.00001";
                s.Dm = "0.000001";
                s.PA = "1234567";
                s.P = "010";
                s.Z = "0";
            },
            " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.D=2.5 AND tools_sklad.FL >= 10000 AND "
            "tools_sklad.R1=0.00001 AND tools_sklad.Dm=1e-06 AND tools_sklad.PA=1234570 AND tools_sklad.P=10 "
            "AND tools_sklad.Z=0"},
        QueryCase{"LimitsWhileBrowsing",
                  [](FilterState& s) {
                      // Outside edit mode FL, RL, L and RRL match values of at least the one typed
                      // and ND values of at most; the other sizes match exactly.
                      s.FL = "1";
                      s.RL = "2";
                      s.L = "50";
                      s.ND = "6";
                      s.RRL = "3";
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.FL >= 1 AND tools_sklad.RL >= 2 AND "
                  "tools_sklad.L >= 50 AND tools_sklad.ND <= 6 AND tools_sklad.RRL >= 3"},
        QueryCase{"ExactInEditMode",
                  [](FilterState& s) {
                      // Edit mode turns each of those limits into an exact match.
                      s.editMode = true;
                      s.FL = "1";
                      s.RL = "2";
                      s.L = "50";
                      s.ND = "6";
                      s.RRL = "3";
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.FL=1 AND tools_sklad.RL=2 AND "
                  "tools_sklad.L=50 AND tools_sklad.ND=6 AND tools_sklad.RRL=3"}),
    CaseName);

// Single-entry text fields are trimmed and compared with =, and blank ones add nothing. Memo lists
// give one LIKE per non-blank trimmed line in parentheses, OR'd unless the OR flag is off. An
// alloy adds its name and the ticked ISO letters as one ordered LIKE pattern.
INSTANTIATE_TEST_SUITE_P(
    TextPieces, CatalogueQueryWhereTest,
    ::testing::Values(
        QueryCase{"FirstEntryOrBlankAddsNothing",
                  [](FilterState& s) {
                      s.Rezba = "  M10  ";
                      s.Storona = "   ";
                      s.mesto2 = " ";
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.Rezba='M10'"},
        QueryCase{"ApostrophesInEntriesAndPlaces",
                  [](FilterState& s) {
                      // Every apostrophe is doubled, so the two in 1/2'' become four inside the
                      // literal.
                      s.Rezba = "1/2'' BSP";
                      s.MexCif = "it's";
                      s.mesto1 = "Shelf 'A'";
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.Rezba='1/2'''' BSP' AND "
                  "tools_sklad.MexCif='it''s' AND tools_sklad.Mesto1='Shelf ''A'''"},
        QueryCase{"CommentLinesJoinedWithAnd",
                  [](FilterState& s) {
                      // The empty middle line is skipped, and with commentOr false the remaining
                      // lines are joined with AND.
                      s.comment = {"A", "", "B"};
                      s.commentOr = false;
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND (tools_sklad.Comment LIKE '%A%' AND "
                  "tools_sklad.Comment LIKE '%B%')"},
        QueryCase{"InsertLinesJoinedWithOr",
                  [](FilterState& s) {
                      s.plastin = {" CNMG ", "   ", "WNMG"};
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND (tools_sklad.Plastin LIKE '%CNMG%' OR "
                  "tools_sklad.Plastin LIKE '%WNMG%')"},
        QueryCase{"BlankMemoAddsNothingApostropheDoubled",
                  [](FilterState& s) {
                      // All Primen lines are blank, so no Primen condition appears at all.
                      s.primen = {"  ", ""};
                      s.comment = {"don't"};
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND (tools_sklad.Comment LIKE '%don''t%')"},
        QueryCase{
            "HardAlloyTwoMaterials",
            [](FilterState& s) {
                // The letters come out in the fixed order P, M, K, N, S, H whatever order the
                // flags are set in, so setting K before P still gives %P%K%.
                s.alloy = FilterState::Alloy::Hard;
                s.isoK = true;
                s.isoP = true;
            },
            " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.Alloy = 'Hard' AND tools_sklad.ISO LIKE "
            "'%P%K%'"},
        QueryCase{
            "HssAlloyEveryMaterial",
            [](FilterState& s) {
                s.alloy = FilterState::Alloy::HSS;
                s.isoH = s.isoS = s.isoN = s.isoK = s.isoM = s.isoP = true;
            },
            " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.Alloy = 'HSS' AND tools_sklad.ISO LIKE "
            "'%P%M%K%N%S%H%'"},
        QueryCase{"CeramAlloy", [](FilterState& s) { s.alloy = FilterState::Alloy::Ceram; },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.Alloy = 'Ceram'"}),
    CaseName);

// Which filters each page takes: tipId is trimmed before use; the quantity condition is ignored
// off Sklad; employee and date conditions apply on the movement pages but are ignored on Sklad
// with archive shown and on Zakupka.
INSTANTIATE_TEST_SUITE_P(
    PagePieces, CatalogueQueryWhereTest,
    ::testing::Values(
        QueryCase{"TypeIdTrimmed", [](FilterState& s) { s.tipId = " 7 "; },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_sklad.TipId=7"},
        QueryCase{"StockShowingArchiveIgnoresMovementFilters",
                  [](FilterState& s) {
                      s.page = CatalogPage::Sklad;
                      // With arhiv set, the Arhiv=False condition is left out as well.
                      s.arhiv = true;
                      s.operatorId = "5";
                      s.kladovshikId = "6";
                      s.dateOt = QDate(2026, 2, 1);
                      s.dateDo = QDate(2026, 2, 28);
                  },
                  " WHERE tools_sklad.Article LIKE '%'"},
        QueryCase{"MovementIgnoresStockBoxes",
                  [](FilterState& s) {
                      s.page = CatalogPage::Vidano;
                      s.kolvoBolshe0 = true;
                  },
                  " WHERE tools_sklad.Article LIKE '%'"},
        QueryCase{"PurchaseIgnoresStockAndMovementFilters",
                  [](FilterState& s) {
                      s.kolvoBolshe0 = true;
                      s.operatorId = "5";
                      s.kladovshikId = "6";
                      s.dateDo = QDate(2026, 2, 28);
                  },
                  " WHERE tools_sklad.Article LIKE '%'"},
        QueryCase{"OnlyEndDateStartsAtFixedDay",
                  [](FilterState& s) {
                      s.page = CatalogPage::Vidano;
                      // Only an end date is given: the start is written as a bare date without a
                      // time, and the end runs to 23:59:59 of the given day.
                      s.dateDo = QDate(2026, 3, 10);
                  },
                  " WHERE tools_sklad.Article LIKE '%' AND tools_vidano.DateOper BETWEEN #2026-01-01# AND "
                  "#2026-03-10 23:59:59#"},
        QueryCase{
            "OnlyStartDateEndsToday",
            [](FilterState& s) {
                s.page = CatalogPage::Spisano;
                // Only a start date is given: the range ends at the today pinned in StateOf, to
                // its last second.
                s.dateOt = QDate(2026, 2, 1);
            },
            " WHERE tools_sklad.Article LIKE '%' AND tools_spisano.DateOper BETWEEN #2026-02-01 00:00:00# "
            "AND #2026-03-15 23:59:59#"}),
    CaseName);

// Every piece filled at once, to fix their order.
INSTANTIATE_TEST_SUITE_P(
    Order, CatalogueQueryWhereTest,
    ::testing::Values(QueryCase{
        "EveryStockPieceInOrder",
        [](FilterState& s) {
            // One value per field on Sklad, so the expected text fixes the order in which the
            // builder appends its pieces; reordering them changes this text even when each piece
            // is right.
            s.page = CatalogPage::Sklad;
            s.article = "GM";
            s.tipId = "2";
            s.kolvoBolshe0 = true;
            s.D = "1";
            s.FL = "2";
            s.RL = "3";
            s.L = "4";
            s.R1 = "5";
            s.ND = "6";
            s.Dm = "7";
            s.PA = "8";
            s.Rezba = "M8";
            s.P = "9";
            s.Z = "10";
            s.Storona = "Left";
            s.RLN = "R";
            s.UVPlane = "11";
            s.RRH = "12";
            s.RRW = "13";
            s.RRD = "14";
            s.RRL = "15";
            s.PlnF = "C";
            s.PlnSL = "MF";
            s.PlnZU = "16";
            s.PlnL = "17";
            s.PlnT = "18";
            s.PlnR = "19";
            s.SOJ = "Yes";
            s.RROt = "20";
            s.RRDo = "21";
            s.CDel = "22";
            s.MexCif = "SMS";
            s.alloy = FilterState::Alloy::Hard;
            s.isoM = true;
            s.plastin = {"CNMG"};
            s.primen = {"steel"};
            s.comment = {"new"};
            s.mesto1 = "A";
            s.mesto2 = "B";
            s.mesto3 = "C";
        },
        " WHERE (tools_sklad.Article LIKE '%GM%') AND tools_sklad.TipId=2 AND tools_sklad.Kolvo > 0 AND "
        "tools_sklad.Arhiv=False AND tools_sklad.D=1 AND tools_sklad.FL >= 2 AND tools_sklad.RL >= 3 AND "
        "tools_sklad.L >= 4 AND tools_sklad.R1=5 AND tools_sklad.ND <= 6 AND tools_sklad.Dm=7 AND "
        "tools_sklad.PA=8 AND tools_sklad.Rezba='M8' AND tools_sklad.P=9 AND tools_sklad.Z=10 AND "
        "tools_sklad.Storona='Left' AND tools_sklad.RLN='R' AND tools_sklad.UVPlane=11 AND "
        "tools_sklad.RRH=12 AND tools_sklad.RRW=13 AND tools_sklad.RRD=14 AND tools_sklad.RRL >= 15 AND "
        "tools_sklad.PlnF='C' AND tools_sklad.PlnSL='MF' AND tools_sklad.PlnZU=16 AND tools_sklad.PlnL=17 "
        "AND tools_sklad.PlnT=18 AND tools_sklad.PlnR=19 AND tools_sklad.SOJ='Yes' AND "
        "tools_sklad.RROt=20 AND tools_sklad.RRDo=21 AND tools_sklad.CDel=22 AND tools_sklad.MexCif='SMS' "
        "AND tools_sklad.Alloy = 'Hard' AND tools_sklad.ISO LIKE '%M%' AND (tools_sklad.Plastin LIKE "
        "'%CNMG%') AND (tools_sklad.Primen LIKE '%steel%') AND (tools_sklad.Comment LIKE '%new%') AND "
        "tools_sklad.Mesto1='A' AND tools_sklad.Mesto2='B' AND tools_sklad.Mesto3='C'"}),
    CaseName);

} // namespace
