/*
 * Thin POSIX wrappers that report failure as text: an empty string means success, otherwise the
 * path followed by the system's error message.
 */
#include "data/DurableFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace
{

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString syncPath(const QString& path, int flags)
{
    // The file is opened only to be fsynced and closed; a failed open returns at once with its own
    // message.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return path + QStringLiteral(": ") + systemError(errno);
    QString error;
    if (::fsync(fd) != 0)
        error = path + QStringLiteral(": ") + systemError(errno);
    ::close(fd);
    return error;
}

} // namespace

QString SyncFile(const QString& fileName)
{
    return syncPath(fileName, O_RDONLY);
}

QString SyncFolder(const QString& folder)
{
    // O_DIRECTORY makes the open fail when the path is not a folder.
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

QString ReplaceFile(const QString& source, const QString& target)
{
    // A failed rename names both paths, as "a.tmp → a.db: ..."; the target's folder is synced only
    // after a successful rename.
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        return source + QStringLiteral(" → ") + target + QStringLiteral(": ") + systemError(errno);
    return SyncFolder(QFileInfo(target).absolutePath());
}

QString CopyFile(const QString& source, const QString& target)
{
    // The error_code overload reports failure through error instead of throwing.
    std::error_code error;
    // Copies in the kernel where it can (copy_file_range / sendfile).
    std::filesystem::copy_file(std::filesystem::path(QFile::encodeName(source).toStdString()),
                               std::filesystem::path(QFile::encodeName(target).toStdString()),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return source + QStringLiteral(" → ") + target + QStringLiteral(": ") +
               QString::fromLocal8Bit(error.message().c_str());
    return QString();
}
