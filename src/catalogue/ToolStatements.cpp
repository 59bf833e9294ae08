#include "catalogue/ToolStatements.h"

#include "data/DbQuery.h"

std::optional<qint64> ArticleOwner(TDbQuery& query, const QString& article, qint64 exceptToolId)
{
    query.close();
    query.setSql(exceptToolId != 0
                     ? QStringLiteral("SELECT ToolId, Article FROM tools_sklad WHERE Article=:pArticle AND "
                                      "ToolId<>:pToolId")
                     : QStringLiteral("SELECT ToolId, Article FROM tools_sklad WHERE Article=:pArticle"));
    query.setString(QStringLiteral("pArticle"), article);
    if (exceptToolId != 0)
        query.setInteger(QStringLiteral("pToolId"), exceptToolId);
    query.open();
    std::optional<qint64> owner;
    if (!query.isEmpty())
        owner = query.asInteger(QStringLiteral("ToolId"));
    query.close();
    return owner;
}
