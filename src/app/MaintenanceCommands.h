#pragma once

#include <QObject>

#include <functional>

class QAction;
class QWidget;
class Tdm1;

// The administrator's command "Выполнить SQL файл": picks a script file,
// warns, reconnects exclusively, runs the script in one transaction and
// reconnects shared at the end in every case.
class TMaintenanceCommands : public QObject
{
    Q_OBJECT
public:
    // connectDatabase reconnects in the given mode (exclusive when true).
    TMaintenanceCommands(QAction* mniSQLFileExecute, Tdm1& dm, std::function<bool(bool)> connectDatabase,
                         QWidget* window);

    void mniSQLFileExecuteClick();

private:
    bool reportProgress(int done, int total);

    Tdm1& FDm;
    std::function<bool(bool)> FConnectDatabase;
    QWidget* FWindow;
};
