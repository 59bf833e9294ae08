/*
 * Turns a FilterState into the catalogue's SQL statement as one text, with every filter value
 * written into it as a literal. The page chooses the tables: the stock page reads tools_sklad with
 * its type, the three movement pages join their own table to the tool, its type and the employee
 * table twice, and the purchase page joins the tool and its type. WhereText builds one condition
 * list for all pages, adding stock-only and movement-only terms by page. Each statement returns at
 * most 300 rows in a fixed order.
 */
#include "catalogue/QueryBuilder.h"

#include "core/StorableText.h"

#include <QLocale>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace
{

// More pieces than this are ignored: each one deepens the engine's expression tree.
constexpr qsizetype kMaxPieces = 100;
// The engine refuses LIKE patterns beyond 50,000 bytes; a longer piece matches by its start.
constexpr qsizetype kMaxPieceLength = 10000;

// Filter values are written into the statement, so a quote inside one must not
// end the literal, and characters no column holds would only break it.
QString Escaped(const QString& value)
{
    // Single quotes are doubled, so 5'x is written as '5''x' and the literal does not end early.
    return StorableText(value).replace(u'\'', u"''"_s);
}

// Text that is not a finite number takes the fallback ("inf" and "nan" would break the statement).
double ParseNumber(const QString& text, double fallback)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// At most 6 significant digits, without exponent unless the value is tiny.
QString FormatNumber(double value)
{
    // 1234567 gives "1.23457e+06", is read back as 1234570 and written "1234570"; 2.50 becomes
    // "2.5". A nonzero value under 0.00001 keeps the 'g' form, such as "1e-06".
    const QString general = QString::number(value, 'g', 6);
    const double rounded = general.toDouble();
    if (rounded != 0 && std::abs(rounded) < 0.00001)
        return general;
    return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}

// "a-b" is a range with either end open; otherwise the text is compared with op.
QString NumberCondition(const QString& prefix, QString text, const QString& op)
{
    // Spaces go first, so " 10 - 20 " reads as "10-20".
    text.removeIf([](QChar c) { return c.isSpace(); });
    if (text.isEmpty())
        return {};
    if (!text.contains(u'-'))
        return prefix + op + FormatNumber(ParseNumber(text, 0));
    // Only the first two bounds are used: an empty start reads as 0 and an empty end as 9999.999,
    // so "-20" gives BETWEEN 0 AND 20 and "5-" gives BETWEEN 5 AND 9999.999.
    const QStringList bounds = text.split(u'-');
    return prefix + u" BETWEEN "_s + FormatNumber(ParseNumber(bounds[0], 0)) + u" AND "_s +
           FormatNumber(ParseNumber(bounds[1], 9999.999));
}

QString QuotedCondition(const QString& prefix, const QString& value)
{
    const QString trimmed = StorableText(value).trimmed();
    if (trimmed.isEmpty())
        return {};
    return prefix + u'\'' + Escaped(trimmed) + u'\'';
}

// One LIKE per non-blank piece, in order.
QStringList LikeList(const QString& column, const QStringList& pieces)
{
    QStringList likes;
    for (const QString& piece : pieces) {
        // Pieces are trimmed and cut to kMaxPieceLength; blank ones, such as those from ",,", add
        // nothing and do not count towards kMaxPieces.
        const QString trimmed = StorableText(piece).trimmed().left(kMaxPieceLength);
        if (!trimmed.isEmpty())
            likes.append(column + u" LIKE '%"_s + Escaped(trimmed) + u"%'"_s);
        if (likes.size() == kMaxPieces)
            break;
    }
    return likes;
}

QString ArticleCondition(const FilterState& state)
{
    // "//" cuts at every single slash as well, so it gives the same pieces as "/".
    const QChar separator = state.articleSplit == 2 || state.articleSplit == 3 ? u'/' : u',';
    const QStringList likes = LikeList(u"tools_sklad.Article"_s, state.article.split(separator));
    // With no piece left the term matches every non-null article, so the WHERE clause always has a
    // first term for the ANDs that follow. "12, 34" gives (Article LIKE '%12%' OR Article LIKE
    // '%34%').
    if (likes.isEmpty())
        return u" tools_sklad.Article LIKE '%'"_s;
    return u" ("_s + likes.join(u" OR "_s) + u')';
}

QString MemoCondition(const QString& column, const QStringList& lines, bool joinWithOr)
{
    const QStringList likes = LikeList(u"tools_sklad."_s + column, lines);
    if (likes.isEmpty())
        return {};
    // A checked "ИЛИ" box needs any one line to match; cleared, every line must match.
    return u" AND ("_s + likes.join(joinWithOr ? u" OR "_s : u" AND "_s) + u')';
}

QString MaterialCondition(const FilterState& state)
{
    QString letters;
    // Letters enter the pattern in the fixed order P, M, K, N, S, H: P and K give ISO LIKE
    // '%P%K%', which needs a P somewhere before a K.
    const std::pair<bool, char16_t> boxes[] = {{state.isoP, u'P'}, {state.isoM, u'M'}, {state.isoK, u'K'},
                                               {state.isoN, u'N'}, {state.isoS, u'S'}, {state.isoH, u'H'}};
    for (const auto& [checked, letter] : boxes) {
        if (checked)
            letters += u'%' + QChar(letter);
    }
    if (letters.isEmpty())
        return {};
    return u" AND tools_sklad.ISO LIKE '"_s + letters + u"%'"_s;
}

QString AlloyCondition(FilterState::Alloy alloy)
{
    switch (alloy) {
    case FilterState::Alloy::Hard:
        return u" AND tools_sklad.Alloy = 'Hard'"_s;
    case FilterState::Alloy::HSS:
        return u" AND tools_sklad.Alloy = 'HSS'"_s;
    case FilterState::Alloy::Ceram:
        return u" AND tools_sklad.Alloy = 'Ceram'"_s;
    case FilterState::Alloy::Net:
        break;
    }
    return {};
}

QString DateCondition(const FilterState& state, const QString& table)
{
    if (!state.dateOt.isValid() && !state.dateDo.isValid())
        return {};
    const QString start =
        state.dateOt.isValid() ? state.dateOt.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s : u"2026-01-01"_s;
    // Without an end date the range runs to the end of today, which the caller must set.
    const QDate endDay = state.dateDo.isValid() ? state.dateDo : state.today;
    Q_ASSERT_X(endDay.isValid(), "DateCondition", "today must be set when only the start date is chosen");
    const QString end = endDay.toString(u"yyyy-MM-dd"_s) + u" 23:59:59"_s;
    // Dates go between "#" signs, on the page's own table's DateOper.
    return u" AND "_s + table + u".DateOper BETWEEN #"_s + start + u"# AND #"_s + end + u'#';
}

bool IsMovementPage(CatalogPage page)
{
    return page == CatalogPage::Vidano || page == CatalogPage::Peretochka || page == CatalogPage::Spisano;
}

QString WhereText(const FilterState& s, const QString& table)
{
    QString where = u" WHERE"_s + ArticleCondition(s);
    const QString tipId = s.tipId.trimmed();
    // The type id is written as it stands, unquoted.
    if (!tipId.isEmpty())
        where += u" AND tools_sklad.TipId="_s + tipId;
    if (s.page == CatalogPage::Sklad) {
        if (s.kolvoBolshe0)
            where += u" AND tools_sklad.Kolvo > 0"_s;
        // Archived tools are left out unless "Архив" is checked.
        if (!s.arhiv)
            where += u" AND tools_sklad.Arhiv=False"_s;
    }
    if (IsMovementPage(s.page)) {
        const QString operatorId = s.operatorId.trimmed();
        const QString kladovshikId = s.kladovshikId.trimmed();
        // Empty ids, from each box's first entry, add no condition.
        if (!operatorId.isEmpty())
            where += u" AND "_s + table + u".OperatorId = "_s + operatorId;
        if (!kladovshikId.isEmpty())
            where += u" AND "_s + table + u".KladovshikId = "_s + kladovshikId;
        where += DateCondition(s, table);
    }

    // Lower and upper limits while browsing; the tool editor looks for exact matches.
    const QString eq = u"="_s;
    // In edit mode every numeric field compares with "=", the lower limits FL, RL, L, RRL and the
    // upper limit ND included.
    const QString atLeast = s.editMode ? eq : u" >= "_s;
    const QString atMost = s.editMode ? eq : u" <= "_s;
    const auto number = [&where](const char* column, const QString& text, const QString& op) {
        where += NumberCondition(u" AND tools_sklad."_s + QLatin1String(column), text, op);
    };
    const auto quoted = [&where](const char* column, const QString& value) {
        where += QuotedCondition(u" AND tools_sklad."_s + QLatin1String(column) + u'=', value);
    };
    // Each condition is empty when its field is blank, so only filled fields narrow the result.
    number("D", s.D, eq);
    number("FL", s.FL, atLeast);
    number("RL", s.RL, atLeast);
    number("L", s.L, atLeast);
    number("R1", s.R1, eq);
    number("ND", s.ND, atMost);
    number("Dm", s.Dm, eq);
    number("PA", s.PA, eq);
    quoted("Rezba", s.Rezba);
    number("P", s.P, eq);
    number("Z", s.Z, eq);
    quoted("Storona", s.Storona);
    quoted("RLN", s.RLN);
    number("UVPlane", s.UVPlane, eq);
    number("RRH", s.RRH, eq);
    number("RRW", s.RRW, eq);
    number("RRD", s.RRD, eq);
    number("RRL", s.RRL, atLeast);
    quoted("PlnF", s.PlnF);
    quoted("PlnSL", s.PlnSL);
    number("PlnZU", s.PlnZU, eq);
    number("PlnL", s.PlnL, eq);
    number("PlnT", s.PlnT, eq);
    number("PlnR", s.PlnR, eq);
    quoted("SOJ", s.SOJ);
    number("RROt", s.RROt, eq);
    number("RRDo", s.RRDo, eq);
    number("CDel", s.CDel, eq);
    quoted("MexCif", s.MexCif);
    where += AlloyCondition(s.alloy);
    where += MaterialCondition(s);
    where += MemoCondition(u"Plastin"_s, s.plastin, s.plastinOr);
    where += MemoCondition(u"Primen"_s, s.primen, s.primenOr);
    where += MemoCondition(u"Comment"_s, s.comment, s.commentOr);
    quoted("Mesto1", s.mesto1);
    quoted("Mesto2", s.mesto2);
    quoted("Mesto3", s.mesto3);
    return where;
}

QString MovementStatement(const QString& t, const QString& where, const QString& order)
{
    // The movement row's columns come first, then the tool's and the type name, with the two
    // employee names under the aliases OperFIO and KladFIO; each added join opens one more
    // parenthesis.
    return u"SELECT TOP 300 "_s + t +
           u".*, tools_sklad.*, tools_tip.Tip, operator.UFIO AS OperFIO, kladovshik.UFIO AS KladFIO FROM ((("_s +
           t + u" LEFT JOIN tools_sklad ON "_s + t + u".ToolId = tools_sklad.ToolId)"_s +
           u" LEFT JOIN tools_tip ON tools_sklad.TipId = tools_tip.TipId)"_s +
           u" LEFT JOIN sotrudniki AS operator ON "_s + t + u".OperatorId = operator.UserId)"_s +
           u" LEFT JOIN sotrudniki AS kladovshik ON "_s + t + u".KladovshikId = kladovshik.UserId"_s + where +
           order;
}

} // namespace

QString BuildCatalogueQuery(const FilterState& state)
{
    switch (state.page) {
    case CatalogPage::Sklad:
        // The stock page sorts by the size fields, largest first, then PlnR and RROt rising.
        return u"SELECT TOP 300 tools_sklad.*, tools_tip.Tip FROM tools_sklad"
               u" LEFT JOIN tools_tip ON tools_sklad.TipId=tools_tip.TipId"_s +
               WhereText(state, u"tools_sklad"_s) +
               u" ORDER BY D DESC, RL DESC, FL DESC, L DESC, R1 DESC, PA DESC, P DESC, Z DESC, PlnR ASC, RROt ASC"_s;
    case CatalogPage::Vidano: {
        const QString t = u"tools_vidano"_s;
        // Each movement page lists its newest rows first by its own id column.
        return MovementStatement(t, WhereText(state, t), u" ORDER BY tools_vidano.VidanoId DESC"_s);
    }
    case CatalogPage::Peretochka: {
        const QString t = u"tools_peretochka"_s;
        return MovementStatement(t, WhereText(state, t), u" ORDER BY tools_peretochka.PeretochkaId DESC"_s);
    }
    case CatalogPage::Spisano: {
        const QString t = u"tools_spisano"_s;
        return MovementStatement(t, WhereText(state, t), u" ORDER BY tools_spisano.SpisanoId DESC"_s);
    }
    case CatalogPage::Zakupka: {
        const QString t = u"tools_zakupka"_s;
        return u"SELECT TOP 300 "_s + t + u".*, tools_sklad.*, tools_tip.Tip FROM ("_s + t +
               u" LEFT JOIN tools_sklad ON "_s + t + u".ToolId = tools_sklad.ToolId)"_s +
               u" LEFT JOIN tools_tip ON tools_sklad.TipId = tools_tip.TipId"_s + WhereText(state, t) +
               u" ORDER BY tools_sklad.TipId"_s;
    }
    }
    // Reached only for a page value outside the enum, giving an empty statement.
    return {};
}
