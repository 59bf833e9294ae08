/*
 * Fills the configuration's per-type lists from tools_tip, one entry per row in IndexSort order,
 * so a type's position in every list is its item index. The three movement pages share one column
 * list, and the purchase page puts its own extras before the type's table columns.
 */
#include "data/ToolTypes.h"

#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/FieldLists.h"
#include "data/Tdm1.h"

void OpenToolTypes(TDbQuery& query)
{
    query.close();
    query.setSql(QStringLiteral("SELECT * FROM tools_tip ORDER BY IndexSort"));
    query.open();
}

void InitConfig(TConfig& config, Tdm1& dm)
{
    // The value read is written back, so the key is in the settings even when it was missing and
    // 365 was used.
    const int days =
        config.Ini()->readInteger(QStringLiteral("Settings"), QStringLiteral("DaysMoveToolInArhiv"), 365);
    config.SetDaysMoveToolInArhiv(days);
    config.Ini()->writeInteger(QStringLiteral("Settings"), QStringLiteral("DaysMoveToolInArhiv"), days);

    // The lists are appended to, so they are emptied first; otherwise a second login would hold
    // every type twice.
    config.ClearTypeLists();
    const QString movementExtras = MovementExtras(config.Lang());
    const QString purchaseExtras = PurchaseExtras(config.Lang());
    try {
        TDbQuery& q = dm.fdq1;
        OpenToolTypes(q);
        for (int i = 0; !q.eof(); ++i, q.next()) {
            const QString tipId = q.asString(QStringLiteral("TipId"));
            const QString tip = q.asString(QStringLiteral("Tip"));
            const QString fieldsInTable = q.asString(QStringLiteral("FieldsInTable"));
            config.TipByItemIndex << tip;
            config.TipByTipId.setValue(tipId, tip);
            config.TipIdByItemIndex << tipId;
            // Stored as text: the third row read maps its TipId to "2".
            config.ItemIndexByTipId.setValue(tipId, QString::number(i));
            config.FiltersByItemIndex << q.asString(QStringLiteral("Filters"));
            config.FieldsInInfoByTipId.setValue(
                tipId, MergeFieldLists({q.asString(QStringLiteral("FieldsInInfo"))}));
            config.SkladInTableByItemIndex << MergeFieldLists({fieldsInTable});
            const QString movement = MergeFieldLists({movementExtras, fieldsInTable});
            config.VidanoInTableByItemIndex << movement;
            config.PeretochkaInTableByItemIndex << movement;
            config.SpisanoInTableByItemIndex << movement;
            config.ZakupkaInTableByItemIndex << MergeFieldLists({purchaseExtras, fieldsInTable});
        }
        q.close();
    } catch (...) {
        // The lists keep the types read before the failure.
        dm.fdq1.close();
        LogError(QStringLiteral("{EF67CA6D-31E8-4820-BB6A-761A422B2E19}"), true);
    }
}
