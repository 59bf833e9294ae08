/*
 * Checks the helpers that narrow LIKE '%...%' filters with a full-text index. SearchableRuns cuts
 * a pattern into literal pieces the index can look up. FindSearchGroups finds the parenthesised
 * LIKE groups in a generated SELECT and builds a MATCH query for each one. RestrictToSearchIndex
 * and RestrictToRows add a ToolId IN condition beside such a group, and BindLiterals turns quoted
 * literals into numbered parameters. The FoldGaps map names the characters the program folds into
 * a basic letter but the index does not, and FindSearchGroups adds those spellings as
 * alternatives.
 */
#include "QtPrinters.h"

#include "data/SubstringSearch.h"

#include <gtest/gtest.h>

TEST(SubstringSearchTest, RunsAreTheLiteralPiecesTheIndexFoldsAsTheProgramDoes)
{
    // Runs break at the wildcards and at characters outside the alphabets shown folding alike. A
    // piece is dropped when it is too short: here two characters are too few and three are enough,
    // so "ab" and the "a" before "_" vanish.
    const std::pair<QString, QStringList> cases[] = {
        {u"%фреза%"_qs, {u"фреза"_qs}},
        {u"%ФРЕЗА 12%"_qs, {u"ФРЕЗА 12"_qs}},
        {u"%ab%"_qs, {}},
        {u"%a_bcd%efg%"_qs, {u"bcd"_qs, u"efg"_qs}},
        {u"%KV-05-00%"_qs, {u"KV-05-00"_qs}},
        // Other alphabets: the index may fold them differently.
        {u"%ΣΙΓΜΑ%"_qs, {}},
        {u"%café au lait%"_qs, {u"caf"_qs, u" au lait"_qs}},
    };
    // Streaming the pattern names the failing case in the message.
    for (const auto& [pattern, runs] : cases)
        EXPECT_EQ(SearchableRuns(pattern), runs) << pattern.toStdString();
}

TEST(SubstringSearchTest, TheProgramsFoldsIntoBasicLettersAreKnown)
{
    const FoldGaps folds = ProgramFoldsIntoBasicLetters();
    // The map is keyed by the basic letter, and its value holds every character the program folds
    // into that letter.
    EXPECT_TRUE(folds.value(u'k').contains(QChar(0x212A)));
    EXPECT_TRUE(folds.value(u'в').contains(QChar(0x1C80)));
    // A letter with no extra folds has no entry at all, rather than an entry with an empty value.
    EXPECT_FALSE(folds.contains(u'a'));
}

TEST(SubstringSearchTest, FindsTheGroupsThatStandAsConditions)
{
    // The index of this test folds everything as the program does but ᲀ.
    const FoldGaps gaps{{u'в', QString(QChar(0x1C80))}};
    // Of the four parenthesised groups, only Article and Comment come back. The Primen OR group
    // holds a piece too short to search, and the NOT group is negated. The literal o''kay) checks
    // that a doubled quote and a parenthesis inside a literal do not end the group.
    const QString sql = u"SELECT * FROM tools_sklad WHERE (tools_sklad.Article LIKE '%KV-05%' OR "
                        u"tools_sklad.Article LIKE '%o''kay)%') AND tools_sklad.TipId=1 AND "
                        u"(tools_sklad.Comment LIKE '%проверить%' AND tools_sklad.Comment LIKE '%x%') "
                        u"AND (tools_sklad.Primen LIKE '%ab%' OR tools_sklad.Primen LIKE '%черн%') "
                        u"AND NOT (tools_sklad.Plastin LIKE '%CCMT%') LIMIT 300"_qs;
    const std::vector<SearchGroup> groups = FindSearchGroups(sql, gaps);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].column, u"Article"_qs);
    // The doubled quote is undone in the MATCH text, and each piece is quoted as a phrase.
    EXPECT_EQ(groups[0].matchQuery, u"Article : (\"KV-05\") OR Article : (\"o'kay)\")"_qs);
    // The range [begin, end) runs from the group's opening parenthesis to one past its closing
    // one.
    EXPECT_EQ(sql.mid(groups[0].begin, 1), u"("_qs);
    EXPECT_EQ(sql.mid(groups[0].end - 3, 3), u"%')"_qs);
    // A piece too short for the index drops out of an AND group; in an OR
    // group it could match anything, so the group is left alone.
    EXPECT_EQ(groups[1].matchQuery, u"Comment : ((\"проверить\" OR \"про\u1C80ерить\"))"_qs);

    // The group is wrapped in a new pair of parentheses and ANDed with a rowid subquery on the
    // index table. The quote in the MATCH text is doubled again so that it fits inside the SQL
    // literal.
    const QString narrowed = RestrictToSearchIndex(sql, groups[0], u"idx"_qs);
    EXPECT_TRUE(narrowed.startsWith(
        u"SELECT * FROM tools_sklad WHERE ((tools_sklad.Article LIKE '%KV-05%' OR tools_sklad.Article LIKE "
        u"'%o''kay)%') AND tools_sklad.ToolId IN (SELECT rowid FROM idx WHERE idx MATCH 'Article : "
        u"(\"KV-05\") OR "
        u"Article : (\"o''kay)\")')) AND tools_sklad.TipId=1"_qs))
        << narrowed.toStdString();
}

TEST(SubstringSearchTest, ListsTheRowsTheIndexFoundInPlaceOfAskingIt)
{
    const QString sql = u"SELECT * FROM tools_sklad WHERE tools_sklad.Arhiv=False AND (tools_sklad.Article "
                        u"LIKE '%KV-05%') ORDER BY D DESC"_qs;
    // With no fold gaps, no alternative spellings are added.
    const std::vector<SearchGroup> groups = FindSearchGroups(sql, {});
    ASSERT_EQ(groups.size(), 1u);
    // The rest of the statement, here ORDER BY, is left untouched after the closing parenthesis.
    EXPECT_EQ(RestrictToRows(sql, groups[0], {3, 17, 200}),
              u"SELECT * FROM tools_sklad WHERE tools_sklad.Arhiv=False AND ((tools_sklad.Article LIKE "
              u"'%KV-05%') AND tools_sklad.ToolId IN (3, 17, 200)) ORDER BY D DESC"_qs);
    // No row found: the group holds for none (SQLite takes an empty list).
    EXPECT_TRUE(RestrictToRows(sql, groups[0], {}).contains(u"tools_sklad.ToolId IN ())"_qs));
}

TEST(SubstringSearchTest, LiteralsBecomeNumberedParameters)
{
    const struct {
        QString sql;
        QString bound;
        QStringList values;
    } cases[] = {
        {u"(tools_sklad.Article LIKE '%K%')"_qs, u"(tools_sklad.Article LIKE ?51)"_qs, {u"%K%"_qs}},
        {u"(a LIKE '%o''kay%' OR a LIKE '%фреза, 100%%')"_qs,
         u"(a LIKE ?51 OR a LIKE ?52)"_qs,
         {u"%o'kay%"_qs, u"%фреза, 100%%"_qs}},
        {u"(a LIKE '' AND b = 1)"_qs, u"(a LIKE ?51 AND b = 1)"_qs, {u""_qs}},
        {u"(b = 1)"_qs, u"(b = 1)"_qs, {}},
    };
    for (const auto& c : cases) {
        // Each quoted literal becomes ?N, counting up from the given start of 51. The stored value
        // has its doubled quotes undone, but its % signs are kept as written. An empty literal
        // still takes a parameter, and SQL with no literal comes back unchanged with no values.
        const BoundLiterals bound = BindLiterals(c.sql, 51);
        EXPECT_EQ(bound.sql, c.bound);
        EXPECT_EQ(bound.values, c.values);
    }
}
