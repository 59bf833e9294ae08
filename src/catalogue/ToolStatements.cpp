/*
 * Builds the tool editor's SQL over tools_sklad and binds a record to it. Column lists and
 * parameter names both come from fieldList over ToolFields(). BindTool names its parameters "p"
 * plus the same column, so the statements and the binding stay in step. A caller prepares either
 * statement, calls BindTool and, for the update, also binds :pToolId.
 */
#include "catalogue/ToolStatements.h"

#include "catalogue/ToolFields.h"
#include "data/DbQuery.h"

#include <QStringList>

std::optional<qint64> ArticleOwner(TDbQuery& query, const QString& article, qint64 exceptToolId)
{
    // Closing first lets a query that is still open be reset to this statement.
    query.close();
    query.setSql(exceptToolId != 0
                     ? QStringLiteral("SELECT ToolId, Article FROM tools_sklad WHERE Article=:pArticle AND "
                                      "ToolId<>:pToolId")
                     : QStringLiteral("SELECT ToolId, Article FROM tools_sklad WHERE Article=:pArticle"));
    query.setString(QStringLiteral("pArticle"), article);
    // When exceptToolId is 0 the statement has no :pToolId, so nothing is bound for it.
    if (exceptToolId != 0)
        query.setInteger(QStringLiteral("pToolId"), exceptToolId);
    query.open();
    std::optional<qint64> owner;
    // Only the first matching row's ToolId is taken.
    if (!query.isEmpty())
        owner = query.asInteger(QStringLiteral("ToolId"));
    query.close();
    return owner;
}

namespace
{

// "Name<between>:pName" for the article, the type and every field, comma-separated.
QString fieldList(const QString& between, bool names, bool parameters)
{
    QStringList items;
    // With both names and parameters an item reads "FL=:pFL"; names alone give "FL", and
    // parameters alone give ":pFL".
    const auto add = [&](const QString& column) {
        items << (names ? column : QString()) + between +
                     (parameters ? QStringLiteral(":p") + column : QString());
    };
    add(QStringLiteral("Article"));
    add(QStringLiteral("TipId"));
    for (const ToolField& field : ToolFields())
        add(QLatin1String(field.column));
    return items.join(QStringLiteral(", "));
}

} // namespace

QString ToolInsertSql()
{
    // Both lists come from the same fieldList order, so each column lines up with its parameter
    // ahead of the fixed trailing columns.
    return QStringLiteral("INSERT INTO tools_sklad (") + fieldList(QString(), true, false) +
           QStringLiteral(", QRCode, Kolvo, KolvoNew, KolvoVCehu, KolvoVPeretochke, KolvoVSpisano, "
                          "KolvoRed, KolvoYellow, KolvoGreen, DateLastUse, Arhiv)\nVALUES (") +
           fieldList(QString(), false, true) +
           QStringLiteral(", NULL, 0, 0, 0, 0, 0, 0, 0, 0, NOW(), :pArhiv)");
}

QString ToolUpdateSql()
{
    return QStringLiteral("UPDATE tools_sklad SET\n") + fieldList(QStringLiteral("="), true, true) +
           QStringLiteral(", DateLastUse=NOW(), Arhiv=:pArhiv\nWHERE ToolId=:pToolId");
}

void BindTool(TDbQuery& q, const ToolRecord& r)
{
    q.setString(QStringLiteral("pArticle"), r.Article);
    q.setInteger(QStringLiteral("pTipId"), r.TipId);
    const std::span<const ToolField> fields = ToolFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString name = QStringLiteral("p") + QLatin1String(fields[i].column);
        // values must hold one entry per ToolFields() entry, in the same order, as ToolRecordFrom
        // builds it.
        const QVariant& value = r.values.at(qsizetype(i));
        // For numbers, a null value is bound as nullopt. Every other kind, including Choice, is
        // bound as its text.
        switch (fields[i].kind) {
        case FieldKind::Decimal:
            q.setFloat(name, value.isNull() ? std::nullopt : std::optional<double>(value.toDouble()));
            break;
        case FieldKind::Integer:
            q.setInteger(name, value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong()));
            break;
        default:
            q.setString(name, value.toString());
        }
    }
    q.setBoolean(QStringLiteral("pArhiv"), false);
}
