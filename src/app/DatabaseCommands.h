#pragma once

#include <QString>

#include <functional>

class QTextStream;

// The database commands of the command line. Each prints what it did (or
// why it failed) and returns the program's exit code.

// --create-database LOCATION [--demo N]: a new file or a store on an empty
// server database ("postgresql:service=NAME").
int RunCreateDatabase(const QString& location, int demoTools);

// --copy-database FROM TO, with the rows copied so far shown on out: one
// line rewritten in place on a terminal, a line per table otherwise.
int RunCopyDatabase(const QString& from, const QString& to);

// The progress lines RunCopyDatabase prints; interactive rewrites one line.
std::function<void(const QString&, qint64, qint64)> CopyProgressPrinter(QTextStream& out, bool interactive);
