/*
 * Empty text is dropped. Catalogue selection wins over a waiting code dialog, and anything else is
 * dropped.
 */
#include "scan/ScanDispatch.h"

TScanStep DecideScan(const QString& text, const TScanSituation& situation)
{
    if (text.isEmpty())
        return TScanStep::Drop;
    if (situation.noOtherFormVisible && situation.catalogueShown && situation.switchOn)
        return TScanStep::SelectTool;
    if (situation.codeDialogWaiting)
        return TScanStep::ToCodeDialog;
    return TScanStep::Drop;
}
