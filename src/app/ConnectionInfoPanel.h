#pragma once

class IniFile;
class QString;
class QStatusBar;
class QWidget;

// The small panel over the status bar that tells where the program is
// connected: the program folder, database file, addresses, phone port and
// serial port, and whether the database is open read-only. Its texts are
// shown as plain text.
void ShowConnectionInfo(QWidget* window, QStatusBar* statusBar, const IniFile& ini, const QString& programDir,
                        bool readOnly = false);
void HideConnectionInfo(QWidget* window);
