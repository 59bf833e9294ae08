#include "catalogue/export/ExportGrid.h"

#include "core/DisplayText.h"
#include "data/DbQuery.h"

#include <QDateTime>

// Date-times go through DateTimeToStr; every other cell goes through TDbQuery::toText.
QString ExportCellText(const QVariant& cell)
{
    if (cell.typeId() == QMetaType::QDateTime)
        return DateTimeToStr(cell.toDateTime());
    return TDbQuery::toText(cell);
}
