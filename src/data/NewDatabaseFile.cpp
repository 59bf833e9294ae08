#include "data/NewDatabaseFile.h"

#include "data/DbConnection.h"
#include "data/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace
{

// Forces the finished file to disk before it is renamed into place.
void flushFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        throw DbError(QStringLiteral("Cannot write %1 to disk").arg(fileName));
}

} // namespace

QString BuildNewDatabaseFile(const QString& fileName, const std::function<void(TDbConnection&)>& fill,
                             const std::function<void(TDbConnection&)>& afterCommit)
{
    const QFileInfo target(fileName);
    if (target.exists())
        return QStringLiteral("The file already exists and is left as it is: %1")
            .arg(target.absoluteFilePath());
    if (!target.absoluteDir().exists())
        return QStringLiteral("The folder does not exist: %1").arg(target.absolutePath());

    // Built under a temporary name and renamed at the end, so that a failure
    // never leaves a half-made database under the real name.
    const QString building = target.absoluteFilePath() + QStringLiteral(".creating");
    if (QFileInfo::exists(building))
        return QStringLiteral("A file from an unfinished creation is in the way: %1").arg(building);
    try {
        {
            TDbConnection con;
            con.create(building);
            con.startTransaction();
            fill(con);
            con.commit();
            if (afterCommit) {
                // The file is not in use until it is renamed, and a failure removes it.
                con.execDirect(QStringLiteral("PRAGMA synchronous=OFF"));
                afterCommit(con);
                con.execDirect(QStringLiteral("PRAGMA synchronous=FULL"));
            }
            con.close();
            if (afterCommit)
                flushFile(building);
        }
        if (!QFile::rename(building, target.absoluteFilePath())) {
            QFile::remove(building);
            return QStringLiteral("Cannot create %1 (the file appeared meanwhile or the folder is read-only)")
                .arg(target.absoluteFilePath());
        }
        return QString();
    } catch (const std::exception& e) {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
        return QStringLiteral("Cannot create %1: %2").arg(target.absoluteFilePath(), ExceptionText(e));
    }
}
