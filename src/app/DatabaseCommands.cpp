/*
 * Carries out --create-database and --copy-database. Each parses its location text and calls the
 * data layer, then prints a success line to stdout or the error to stderr and returns 0 or 1.
 */
#include "app/DatabaseCommands.h"

#include "app/ProgramFolder.h"
#include "data/CopyDatabase.h"
#include "data/DatabaseLocation.h"
#include "data/FirstInstall.h"
#include "stock/DemoHistory.h"

#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int RunCreateDatabase(const QString& location, int demoTools)
{
    const DatabaseLocation target = ParseDatabaseLocation(location);
    QString error;
    if (target.engine == DbEngine::PostgreSql) {
        std::function<void(TDbConnection&)> history;
        // Demo history is added only on the server path and only with a positive demo count.
        if (demoTools > 0)
            history = [demoTools](TDbConnection& con) { AddDemoHistory(con, demoTools); };
        error = CreateServerDatabase(target.target, demoTools, history);
    } else {
        error = CreateStoreFile(target.target, demoTools);
    }
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Created " << location << Qt::endl;
    return 0;
}

std::function<void(const QString&, qint64, qint64)> CopyProgressPrinter(QTextStream& out, bool interactive)
{
    return [&out, interactive](const QString& table, qint64 done, qint64 total) {
        const bool finished = done == total;
        // Off a terminal, a table's line is printed only when done equals total.
        if (!interactive && !finished)
            return;
        const QString line = QStringLiteral("%1: %2 of %3 rows").arg(table).arg(done).arg(total);
        // On a terminal, \r rewrites one line, padded to 60 so a shorter text hides a longer one
        // before it; the finished count ends the line with a newline.
        if (interactive)
            out << '\r' << line.leftJustified(60) << (finished ? "\n" : "");
        else
            out << line << '\n';
        out.flush();
    };
}

int RunCopyDatabase(const QString& from, const QString& to)
{
    QTextStream out(stdout);
    out << "Copying " << from << " to " << to << Qt::endl;
    // A row count is printed once per table; each step of 2,000 rows only on a terminal.
    const QString error = CopyDatabase(ParseDatabaseLocation(from), ParseDatabaseLocation(to),
                                       CopyProgressPrinter(out, ::isatty(::fileno(stdout)) != 0));
    if (!error.isEmpty()) {
        // Progress goes out first so it appears before the error text.
        out.flush();
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    out << "Copied " << from << " to " << to << Qt::endl;
    return 0;
}
