/*
 * Opens the code dialog when the menu action fires, running beforeOpening first; it does nothing
 * while frmQRCode is null.
 */
#include "app/CodeCommands.h"

#include "scan/FQRCode.h"

#include <QAction>

void ConnectCodeCommands(QAction* mniQRCode, std::function<void()> beforeOpening)
{
    QObject::connect(mniQRCode, &QAction::triggered, mniQRCode, [beforeOpening = std::move(beforeOpening)] {
        if (!frmQRCode)
            return;
        if (beforeOpening)
            beforeOpening();
        frmQRCode->exec();
    });
}
