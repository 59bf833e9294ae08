#pragma once

#include <functional>

class QAction;

// Opens the code dialog from "QR-Код" of the stock grid's menu; beforeOpening
// runs first (it stops the main window's camera).
void ConnectCodeCommands(QAction* mniQRCode, std::function<void()> beforeOpening);
