#pragma once

class IniFile;
class QStatusBar;
class QWidget;

// The small panel over the status bar that tells where the program is
// connected: database file, addresses, phone port and serial port.
void ShowConnectionInfo(QWidget* window, QStatusBar* statusBar, const IniFile& ini);
void HideConnectionInfo(QWidget* window);
