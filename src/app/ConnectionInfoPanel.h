#pragma once

#include <QString>

class IniFile;
class QStatusBar;
class QWidget;

// The small panel over the status bar that tells where the program is
// connected: the program folder, database file, addresses, phone port and
// serial port, and whether the database is open read-only. On a server
// database, server is the connection's "host:port/dbname": the panel names
// the server and the database, and that the server compacts the store
// itself. Its texts are shown as plain text.
void ShowConnectionInfo(QWidget* window, QStatusBar* statusBar, const IniFile& ini, const QString& programDir,
                        bool readOnly = false, const QString& server = QString());
void HideConnectionInfo(QWidget* window);
