#pragma once

#include <QString>

class QDateTime;

// The one failure report: a dated line appended to Err.log in the program
// directory and, when asked, a plain message box. Safe on any thread. Made
// from an exception handler, the log line (not the box) also carries the
// exception's text, so the cause can be found.
void LogError(const QString& identifier, bool show, const QString& detail = QString());

// The line written for a report, without the line break.
QString LogErrorLine(const QDateTime& moment, const QString& identifier, const QString& detail);
