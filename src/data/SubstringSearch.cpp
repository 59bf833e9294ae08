#include "data/SubstringSearch.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace
{

const QString kPrefix = u"tools_sklad."_s;

bool isBasic(char32_t c)
{
    return c < 0x80 || (c >= 0x400 && c < 0x460);
}

// The spellings of a run that the index must be asked for: the run itself and
// the run with look-alikes in place of letters; empty when there are too many.
QStringList spellings(const QString& run, const FoldGaps& gaps)
{
    const qsizetype kMaxSpellings = 32;
    QStringList result{run};
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QString others = gaps.value(run[i].toCaseFolded());
        if (others.isEmpty())
            continue;
        if (result.size() * (others.size() + 1) > kMaxSpellings)
            return {};
        const QStringList before = result;
        for (QChar other : others)
            for (QString spelling : before)
                result << spelling.replace(i, 1, other);
    }
    return result;
}

// Reads 'literal' at pos (pos at the opening quote); returns its text and
// moves pos past it, or returns false.
bool readLiteral(const QString& sql, qsizetype& pos, QString& text)
{
    if (pos >= sql.size() || sql[pos] != u'\'')
        return false;
    text.clear();
    for (qsizetype i = pos + 1; i < sql.size(); ++i) {
        if (sql[i] != u'\'') {
            text += sql[i];
        } else if (i + 1 < sql.size() && sql[i + 1] == u'\'') {
            text += u'\'';
            ++i;
        } else {
            pos = i + 1;
            return true;
        }
    }
    return false;
}

bool skip(const QString& sql, qsizetype& pos, QStringView word)
{
    if (QStringView(sql).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    pos += word.size();
    return true;
}

// "tools_sklad.Column LIKE 'pattern'" at pos.
bool readLike(const QString& sql, qsizetype& pos, QString& column, QString& pattern)
{
    qsizetype p = pos;
    if (!skip(sql, p, kPrefix))
        return false;
    for (const QString& name : SearchColumns()) {
        qsizetype q = p;
        if (skip(sql, q, name) && skip(sql, q, u" LIKE "_s) && readLiteral(sql, q, pattern)) {
            column = name;
            pos = q;
            return true;
        }
    }
    return false;
}

QString phrase(const QString& spelling)
{
    QString quoted = spelling;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// The index expression for one run, with its look-alike spellings; empty when
// the run cannot be asked for.
QString runQuery(const QString& run, const FoldGaps& gaps, const SpellingCheck& spellingOccurs)
{
    const QStringList all = spellings(run, gaps);
    if (all.size() == 1)
        return phrase(run);
    QStringList phrases;
    for (const QString& spelling : all)
        if (spelling == run || !spellingOccurs || spellingOccurs(spelling))
            phrases << phrase(spelling);
    if (phrases.size() == 1)
        return phrases.front();
    return phrases.isEmpty() ? QString() : u'(' + phrases.join(u" OR "_s) + u')';
}

// The index query of a group as an SQL expression, empty when the index
// cannot narrow it; text holds the query itself when no short run needed
// looking up.
QString groupExpression(const QString& column, const QStringList& patterns, bool joinedWithOr,
                        const FoldGaps& gaps, const SpellingCheck& spellingOccurs,
                        const ShortRunExpression& shortRun, QString& text)
{
    QStringList parts; // SQL expressions
    QStringList texts; // the same parts as query text, while none needs a lookup
    bool allText = true;
    for (const QString& pattern : patterns) {
        QStringList phrases;
        for (const QString& run : SearchableRuns(pattern)) {
            const QString query = runQuery(run, gaps, spellingOccurs);
            if (!query.isEmpty())
                phrases << query;
        }
        QString lookup;
        if (phrases.isEmpty() && shortRun) {
            const QString run = ShortRun(pattern, gaps);
            if (!run.isEmpty())
                lookup = shortRun(column, run);
        }
        if (phrases.isEmpty() && lookup.isEmpty()) {
            if (joinedWithOr)
                return {}; // this alternative could match any row
            continue;      // the other conditions still narrow
        }
        if (!lookup.isEmpty()) {
            allText = false;
            parts << SqlLiteral(column + u" : ("_s) + u" || "_s + lookup + u" || ')'"_s;
            continue;
        }
        const QString part = column + u" : ("_s + phrases.join(u" AND "_s) + u')';
        texts << part;
        parts << SqlLiteral(part);
    }
    if (parts.isEmpty())
        return {};
    const QString joiner = joinedWithOr ? u" OR "_s : u" AND "_s;
    text = allText ? texts.join(joiner) : QString();
    return allText ? SqlLiteral(text) : parts.join(u" || "_s + SqlLiteral(joiner) + u" || "_s);
}

// A group at pos: "(" like { " OR " | " AND " like } ")".
bool readGroup(const QString& sql, qsizetype pos, const FoldGaps& gaps, const SpellingCheck& spellingOccurs,
               const ShortRunExpression& shortRun, SearchGroup& group)
{
    qsizetype p = pos + 1;
    QString column;
    QString pattern;
    if (!readLike(sql, p, column, pattern))
        return false;
    QStringList patterns{pattern};
    int joiner = 0; // 1 OR, 2 AND; one kind per group
    while (p < sql.size() && sql[p] != u')') {
        const int kind = skip(sql, p, u" OR "_s) ? 1 : skip(sql, p, u" AND "_s) ? 2 : 0;
        QString nextColumn;
        if (kind == 0 || (joiner != 0 && kind != joiner) || !readLike(sql, p, nextColumn, pattern) ||
            nextColumn != column)
            return false;
        joiner = kind;
        patterns << pattern;
    }
    if (p >= sql.size())
        return false;
    group.begin = pos;
    group.end = p + 1;
    group.column = column;
    group.matchExpression =
        groupExpression(column, patterns, joiner != 2, gaps, spellingOccurs, shortRun, group.matchQuery);
    return !group.matchExpression.isEmpty();
}

// Only a group that is one condition of the WHERE conjunction, or the first,
// is narrowed; anywhere else (after NOT, inside an OR) it is left alone.
bool standsAsCondition(const QString& sql, qsizetype pos)
{
    const QStringView before = QStringView(sql).left(pos);
    return before.endsWith(u" WHERE "_s, Qt::CaseInsensitive) ||
           before.endsWith(u" AND "_s, Qt::CaseInsensitive);
}

} // namespace

const QStringList& SearchColumns()
{
    static const QStringList columns{u"Article"_s, u"Plastin"_s, u"Primen"_s, u"Comment"_s};
    return columns;
}

QStringList SearchableRuns(const QString& likePattern)
{
    QStringList runs;
    QString run;
    const auto flush = [&] {
        if (run.size() >= 3)
            runs << run;
        run.clear();
    };
    for (QChar c : likePattern) {
        if (c == u'%' || c == u'_' || !isBasic(c.unicode()))
            flush();
        else
            run += c;
    }
    flush();
    return runs;
}

FoldGaps ProgramFoldsIntoBasicLetters()
{
    // Qt folds one character to one character (simple case folding), as
    // LikeNoCase compares.
    FoldGaps folds;
    for (char32_t d = 0x80; d <= 0x10FFFF; ++d) {
        const char32_t folded = QChar::toCaseFolded(d);
        if (!isBasic(d) && isBasic(folded))
            folds[QChar(char16_t(folded))] += QString::fromUcs4(&d, 1);
    }
    return folds;
}

std::vector<SearchGroup> FindSearchGroups(const QString& sql, const FoldGaps& gaps,
                                          const SpellingCheck& spellingOccurs,
                                          const ShortRunExpression& shortRun)
{
    std::vector<SearchGroup> groups;
    bool inLiteral = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'') {
            inLiteral = !inLiteral; // '' inside a literal toggles twice
            continue;
        }
        if (inLiteral || c != u'(' || !standsAsCondition(sql, i))
            continue;
        SearchGroup group;
        if (readGroup(sql, i, gaps, spellingOccurs, shortRun, group)) {
            groups.push_back(group);
            i = group.end - 1;
        }
    }
    return groups;
}

QString ShortRun(const QString& likePattern, const FoldGaps& gaps)
{
    QString longest;
    QString run;
    const auto flush = [&] {
        if (run.size() > longest.size())
            longest = run;
        run.clear();
    };
    for (QChar c : likePattern) {
        // A letter with look-alikes the index folds apart would need each spelling looked up.
        if (c == u'%' || c == u'_' || !isBasic(c.unicode()) || gaps.contains(c.toCaseFolded()))
            flush();
        else
            run += c;
    }
    flush();
    return longest.size() < 3 ? longest : QString();
}

BoundLiterals BindLiterals(const QString& sql, int firstParameter)
{
    BoundLiterals bound;
    bound.sql.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size();) {
        QString text;
        if (sql[i] == u'\'' && readLiteral(sql, i, text)) {
            bound.sql += u'?' + QString::number(firstParameter + bound.values.size());
            bound.values << text;
        } else {
            bound.sql += sql[i++];
        }
    }
    return bound;
}

QString SqlLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', u"''"_s);
    return u'\'' + quoted + u'\'';
}

namespace
{

// The group, in brackets, with its tools narrowed to `keys` (a list or a subquery).
QString restrictGroup(const QString& sql, const SearchGroup& group, const QString& keys)
{
    return sql.left(group.begin) + u'(' + sql.mid(group.begin, group.end - group.begin) +
           u" AND tools_sklad.ToolId IN ("_s + keys + u"))"_s + sql.mid(group.end);
}

} // namespace

QString RestrictToSearchIndex(const QString& sql, const SearchGroup& group, const QString& searchTable)
{
    return restrictGroup(sql, group,
                         u"SELECT rowid FROM "_s + searchTable + u" WHERE "_s + searchTable + u" MATCH "_s +
                             group.matchExpression);
}

QString RestrictToRows(const QString& sql, const SearchGroup& group, const std::vector<qint64>& toolIds)
{
    QString list;
    list.reserve(qsizetype(toolIds.size()) * 8);
    for (qint64 id : toolIds) {
        if (!list.isEmpty())
            list += u", "_s;
        list += QString::number(id);
    }
    return restrictGroup(sql, group, list);
}
