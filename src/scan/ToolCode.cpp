/*
 * Stores a scanned code in the QRCode column of one tools_sklad row through the data module's
 * shared query fdc1.
 */
#include "scan/ToolCode.h"

#include "core/LogError.h"
#include "core/Messages.h"
#include "data/Tdm1.h"

#include <exception>

bool UpdateQRCodeInDB(Tdm1& dm, int toolId, const QString& code)
{
    if (code.isEmpty() || toolId == 0)
        return false;
    try {
        // fdc1 is shared, so any previous statement is closed before its text is replaced.
        dm.fdc1.close();
        dm.fdc1.setSql(QStringLiteral("UPDATE tools_sklad SET\n"
                                      "QRCode=:pQRCode\n"
                                      "WHERE ToolId=:pToolId"));
        dm.fdc1.setString(QStringLiteral("pQRCode"), code);
        dm.fdc1.setInteger(QStringLiteral("pToolId"), toolId);
        dm.fdc1.execSql();
        // True means the statement ran; the number of rows it matched is not checked.
        return true;
    } catch (const std::exception&) {
        LogError(QStringLiteral("{A164E761-647A-4DFB-8514-C74CED09C3FF}"), true,
                 Msg(QStringLiteral("Не удалось обновить QRCode в базе данных."),
                     QStringLiteral("The QRcode in the database could not be updated.")));
        return false;
    }
}
