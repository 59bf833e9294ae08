/*
 * Reads and writes comma-separated Name=Caption lists with double-quote escaping, merges several
 * lists by priority, and splits filter names. splitItems and needsQuotes are the two sides of one
 * quoting rule, used by ParseFieldList and FieldListToText.
 */
#include "data/FieldLists.h"

#include "core/LogError.h"

#include <QRegularExpression>

namespace
{

// Splits at commas outside double quotes; a quoted item loses its quotes.
QStringList splitItems(const QString& text)
{
    QStringList items;
    QString current;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A quote opens quoting only when nothing but blanks came before it in the item, and those
        // blanks are dropped; inside quotes a doubled quote gives one quote and commas are kept,
        // so a=1,"b=x,y" yields a=1 and b=x,y.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"') && current.trimmed().isEmpty()) {
            current.clear();
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            items << current;
            current.clear();
            wasQuoted = false;
        } else {
            current += c;
        }
    }
    // The last item is kept when it has text, was quoted (so "" yields one empty item) or follows
    // a trailing comma; empty text yields no items.
    if (!current.isEmpty() || wasQuoted || text.endsWith(QLatin1Char(',')))
        items << current;
    return items;
}

// Any blank, comma, quote or control character makes FieldListToText quote the whole Name=Caption
// item.
bool needsQuotes(const QString& item)
{
    for (const QChar c : item)
        if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('"') ||
            c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

FieldList ParseFieldList(const QString& text)
{
    FieldList result;
    for (const QString& item : splitItems(text)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        result.emplace_back(item.left(eq).trimmed(), item.mid(eq + 1).trimmed());
    }
    return result;
}

QString FieldListToText(const FieldList& items)
{
    QStringList parts;
    for (const auto& [name, caption] : items) {
        QString item = name + QLatin1Char('=') + caption;
        if (needsQuotes(item))
            item =
                QLatin1Char('"') + item.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        parts << item;
    }
    return parts.join(QLatin1Char(','));
}

QString MergeFieldLists(const QStringList& lists)
{
    try {
        FieldList result;
        // Scans the names kept so far, ignoring case: after D=Diameter, a later d=Dia is dropped.
        auto known = [&](const QString& name) {
            return std::any_of(result.begin(), result.end(), [&](const auto& item) {
                return item.first.compare(name, Qt::CaseInsensitive) == 0;
            });
        };
        for (const QString& list : lists)
            for (const auto& [name, caption] : ParseFieldList(list))
                if (!known(name) && !caption.isEmpty())
                    result.emplace_back(name, caption);
        return FieldListToText(result);
    } catch (...) {
        LogError(QStringLiteral("{0EB29930-9EB2-4398-BEE7-5E9E23C17788}"), true);
        return QString();
    }
}

QStringList ParseFilterList(const QString& text)
{
    // Compiled once; a run of commas and whitespace counts as one separator, and SkipEmptyParts
    // drops the empty pieces at the ends, so ", A  B," yields A and B.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QString MovementExtras(int lang)
{
    // Language 1 gives English captions; any other value gives Russian.
    return lang == 1
               ? QStringLiteral("DateOper=Date,OperFIO=Operator,KolvoVidano=Number,KolvoPeretochka=Number,"
                                "KolvoSpisano=Number")
               : QStringLiteral("DateOper=Дата,OperFIO=Оператор,KolvoVidano=Кол-во,KolvoPeretochka=Кол-во,"
                                "KolvoSpisano=Кол-во");
}

QString PurchaseExtras(int lang)
{
    return lang == 1 ? QStringLiteral("Article=Article,Tip=Type,Kolvo=Remainder,KolvoKupit=Buy")
                     : QStringLiteral("Article=Артикул,Tip=Тип,Kolvo=Остаток,KolvoKupit=Купить");
}
