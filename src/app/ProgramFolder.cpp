/*
 * Picks the program's folder, tests whether a folder can be written, and on a first start creates
 * the folder and a database file, optionally with demo tools and their movement history.
 * PrepareFirstStart returns early when the database file or a config entry already exists, so an
 * existing install is left as it is.
 */
#include "app/ProgramFolder.h"

#include "data/ConnectDatabase.h"
#include "data/FirstInstall.h"
#include "stock/DemoHistory.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString ChooseProgramDir(const QString& givenDir, const QString& executableDir, bool executableDirWritable,
                         const QString& userDataDir)
{
    if (!givenDir.isEmpty())
        return givenDir;
    // With no per-user folder known, the executable's folder is used even when it cannot be
    // written.
    if (executableDirWritable || userDataDir.isEmpty())
        return executableDir;
    return userDataDir;
}

bool IsWritableDir(const QString& dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".kervala-write-probe-XXXXXX")));
    return probe.open();
}

QString CreateStoreFile(const QString& path, int demoTools)
{
    if (demoTools <= 0)
        return CreateDatabaseFile(path);
    return CreateDatabaseFile(path, demoTools,
                              [demoTools](TDbConnection& con) { AddDemoHistory(con, demoTools); });
}

QString PrepareFirstStart(const QString& dir, int demoTools)
{
    const QDir folder(dir);
    if (folder.exists(kDatabaseFileName) || folder.exists(QStringLiteral("config")))
        return QString();
    if (!QDir().mkpath(folder.absolutePath()))
        return QStringLiteral("Cannot create the folder ") + folder.absolutePath();
    return CreateStoreFile(folder.filePath(kDatabaseFileName), demoTools);
}
