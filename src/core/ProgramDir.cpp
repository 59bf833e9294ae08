/*
 * Returns the directory set by SetProgramDir, or else the executable's folder, always ending with
 * '/'; a mutex guards the override.
 */
#include "core/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace
{
QMutex dirMutex;
QString givenDir;

QString withSeparator(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace

QString ProgramDir()
{
    QMutexLocker lock(&dirMutex);
    if (!givenDir.isEmpty())
        return givenDir;
    return withSeparator(QCoreApplication::applicationDirPath());
}

void SetProgramDir(const QString& dir)
{
    QMutexLocker lock(&dirMutex);
    // An empty dir clears the override; a relative one is made absolute against the current
    // directory.
    givenDir = dir.isEmpty() ? QString() : withSeparator(QDir(dir).absolutePath());
}
