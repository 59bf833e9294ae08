/*
 * Turns the current row into caption and value pairs. Fixed movement columns, with English
 * captions when lang is 1 and Russian ones for any other value, are merged ahead of the type's
 * configured field list. Each parsed name then becomes one line whose value DisplayText formats.
 */
#include "catalogue/ToolInfo.h"

#include "core/DisplayText.h"
#include "data/DbQuery.h"
#include "data/FieldLists.h"

InfoLines ToolInfoLines(const TDbQuery& query, const QString& fieldsInInfo, int lang)
{
    InfoLines lines;
    // An inactive or empty query yields no lines.
    if (!query.active() || query.isEmpty())
        return lines;
    const QString movement = lang == 1
                                 ? QStringLiteral("DateOper=Date, OperFIO=Operator, KolvoVidano=Number, "
                                                  "KolvoPeretochka=Number, KolvoSpisano=Number")
                                 : QStringLiteral("DateOper=Дата, OperFIO=Оператор, KolvoVidano=Кол-во, "
                                                  "KolvoPeretochka=Кол-во, KolvoSpisano=Кол-во");
    for (const auto& [name, caption] : ParseFieldList(MergeFieldLists({movement, fieldsInInfo}))) {
        if (!query.hasField(name) || query.isNull(name))
            continue;
        lines.emplace_back(caption, DisplayText(query.value(name)));
    }
    return lines;
}
