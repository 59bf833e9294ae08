#pragma once

class IniFile;
class QString;
class QStatusBar;
class QWidget;

// The small panel over the status bar that tells where the program is
// connected: the program folder, database file, addresses, phone port and
// serial port.
void ShowConnectionInfo(QWidget* window, QStatusBar* statusBar, const IniFile& ini,
                        const QString& programDir);
void HideConnectionInfo(QWidget* window);
