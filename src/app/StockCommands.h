#pragma once

class QObject;
class TCataloguePages;
class Tdm1;

namespace Ui
{
class TfrmMain;
}

// The movement commands of the catalogue pages: the pop-up menu items and
// the double clicks open the receipt, issue and return dialogs; the tool
// information follows the rows they changed.
void ConnectStockCommands(Ui::TfrmMain& ui, TCataloguePages& pages, Tdm1& dm, QObject* context);
