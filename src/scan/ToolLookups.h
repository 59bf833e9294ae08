#pragma once

#include <QString>
#include <QStringList>

#include "data/DbQuery.h"

class KeyedList;
class TDbConnection;

// The lookup statements on one connection, prepared once and reused.
struct TToolLookupQueries {
    explicit TToolLookupQueries(TDbConnection* connection);
    TDbQuery articleById, articleByCode, infoById, infoByCode;
};

// The article of the tool a scanned text names (tool number or stored code);
// empty when the text is empty, names no tool, or the query fails (reported).
QString GetArticleByCode(TDbConnection& connection, const QString& text);
QString GetArticleByCode(TToolLookupQueries& queries, const QString& text);

// The information text of the tool a scanned text names: its type's
// information fields with values, as quoted "Caption: value" items joined by
// commas. Empty when nothing is found or a query fails (reported).
QString GetToolInfoByCode(TDbConnection& connection, const QString& text,
                          const KeyedList& fieldsInInfoByTipId);
QString GetToolInfoByCode(TToolLookupQueries& queries, const QString& text,
                          const KeyedList& fieldsInInfoByTipId);

// Items joined by commas; an item holding a blank, comma, double quote or
// control character is enclosed in double quotes, inner quotes doubled.
QString JoinQuotedItems(const QStringList& items);
