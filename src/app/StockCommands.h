#pragma once

class QWidget;
class TCataloguePages;
class Tdm1;

// The movement commands of the catalogue pages: the pop-up menu items and
// the double clicks open the receipt, issue and return dialogs; the tool
// information follows the rows they changed. The menu items are the
// window's own, found by name; the connections live as long as the window.
void ConnectStockCommands(QWidget& window, TCataloguePages& pages, Tdm1& dm);
