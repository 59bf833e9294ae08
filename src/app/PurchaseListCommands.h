#pragma once

#include <functional>

class QAction;
class QCheckBox;
class QObject;
class TCataloguePages;
class TFilterPanel;
class Tdm1;

// The purchase page's commands: "Сформировать" (a new list after the
// question) and the writing of a corrected quantity typed in the grid.
void ConnectPurchaseList(QAction* mniZakupkaCreate, QCheckBox* chkOnlyRedLine, TFilterPanel* filter,
                         TCataloguePages* pages, Tdm1* dm, std::function<void()> selectToolsByFilter,
                         QObject* owner);
