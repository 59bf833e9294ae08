/*
 * Finds a tool from scanned text and reports its article or an information text. ScanToolNumber
 * decides the path: text that reads as a tool number is matched against ToolId, any other against
 * the stored QRCode. The four statements sit in TToolLookupQueries so a caller holding one set per
 * connection reuses them; the connection overloads build a fresh set per call. The information
 * text lists the fields configured for the tool's TipId, each present and non-null one as a quoted
 * "Caption: value" item.
 */
#include "scan/ToolLookups.h"

#include "core/DisplayText.h"
#include "core/KeyedList.h"
#include "core/LogError.h"
#include "data/DbQuery.h"
#include "data/FieldLists.h"
#include "scan/ScanText.h"

namespace
{

// The parameter bound must match the statement the caller chose: pToolId for the by-id statements,
// pQRCode for the by-code ones.
void bindCode(TDbQuery& query, const QString& text, std::optional<int> toolId)
{
    if (toolId)
        query.setInteger(QStringLiteral("pToolId"), *toolId);
    else
        query.setString(QStringLiteral("pQRCode"), text);
}

bool needsQuotes(const QString& item)
{
    // Any code point up to U+0020 counts here as a blank or control character.
    for (const QChar c : item)
        if (c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"'))
            return true;
    return false;
}

QString infoText(const TDbQuery& query, const KeyedList& fieldsInInfoByTipId)
{
    // The field list is picked by the row's TipId read as text.
    const QString fields = fieldsInInfoByTipId.value(query.asString(QStringLiteral("TipId")));
    QStringList items;
    for (const auto& [name, caption] : ParseFieldList(fields)) {
        // Listed fields absent from the result or null in it are left out rather than shown empty.
        if (!query.hasField(name) || query.isNull(name))
            continue;
        items << caption.trimmed() + QStringLiteral(": ") + DisplayText(query.value(name));
    }
    return JoinQuotedItems(items);
}

} // namespace

QString JoinQuotedItems(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items) {
        // For example Length: 50 holds a space and becomes "Length: 50", and a"b becomes "a""b";
        // since infoText puts ": " into every item, its items are always quoted.
        if (needsQuotes(item))
            quoted << QLatin1Char('"') + QString(item).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                          QLatin1Char('"');
        else
            quoted << item;
    }
    return quoted.join(QLatin1Char(','));
}

TToolLookupQueries::TToolLookupQueries(TDbConnection* connection)
    : articleById(connection), articleByCode(connection), infoById(connection), infoByCode(connection)
{
    articleById.setSql(QStringLiteral("SELECT Article FROM tools_sklad WHERE ToolId=:pToolId"));
    articleByCode.setSql(QStringLiteral("SELECT Article FROM tools_sklad WHERE QRCode=:pQRCode"));
    // The LEFT JOIN keeps tools that have no matching type row.
    const QString info = QStringLiteral("SELECT tools_sklad.*, tools_tip.* FROM tools_sklad\n"
                                        "LEFT JOIN tools_tip ON tools_sklad.TipId=tools_tip.TipId\n");
    infoById.setSql(info + QStringLiteral("WHERE ToolId=:pToolId"));
    infoByCode.setSql(info + QStringLiteral("WHERE QRCode=:pQRCode"));
}

QString GetArticleByCode(TDbConnection& connection, const QString& text)
{
    TToolLookupQueries queries(&connection);
    return GetArticleByCode(queries, text);
}

QString GetToolInfoByCode(TDbConnection& connection, const QString& text,
                          const KeyedList& fieldsInInfoByTipId)
{
    TToolLookupQueries queries(&connection);
    return GetToolInfoByCode(queries, text, fieldsInInfoByTipId);
}

QString GetArticleByCode(TToolLookupQueries& queries, const QString& text)
{
    if (text.isEmpty())
        return QString();
    const std::optional<int> toolId = ScanToolNumber(text);
    // For example "42" uses articleById with pToolId 42, while "A-42" and "0" use articleByCode.
    TDbQuery& query = toolId ? queries.articleById : queries.articleByCode;
    try {
        bindCode(query, text, toolId);
        query.open();
        const QString article = query.isEmpty() ? QString() : query.asString(QStringLiteral("Article"));
        // Closing on both paths leaves the reused statement ready for the next call.
        query.close();
        return article;
    } catch (...) {
        query.close();
        LogError(toolId ? QStringLiteral("{152828B5-EDA0-4932-80BA-D0BF4F6A0447}")
                        : QStringLiteral("{5CBDED4F-2209-40FB-AF8D-6B5FCC687E88}"),
                 true);
        return QString();
    }
}

QString GetToolInfoByCode(TToolLookupQueries& queries, const QString& text,
                          const KeyedList& fieldsInInfoByTipId)
{
    if (text.isEmpty())
        return QString();
    const std::optional<int> toolId = ScanToolNumber(text);
    TDbQuery& query = toolId ? queries.infoById : queries.infoByCode;
    // Opening and reading are guarded apart so each failure is logged under its own id.
    try {
        bindCode(query, text, toolId);
        query.open();
    } catch (...) {
        query.close();
        LogError(toolId ? QStringLiteral("{CDCAEE89-C17D-49F2-8465-37A2BCDDF975}")
                        : QStringLiteral("{FB972C82-D991-4A2B-881A-FCC2DB08AF1D}"),
                 true);
        return QString();
    }
    QString info;
    try {
        if (!query.isEmpty()) {
            query.first();
            info = infoText(query, fieldsInInfoByTipId);
        }
    } catch (...) {
        LogError(QStringLiteral("{05FAC944-A769-4D46-99D3-97D38234701C}"), true);
    }
    query.close();
    return info;
}
