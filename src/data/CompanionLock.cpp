#include "data/CompanionLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

int openLockFile(const QString& lockFile)
{
    const QByteArray name = QFile::encodeName(lockFile);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        return fd;
    // A folder we may not write into can still hold a lock file made by
    // someone who could; a shared lock works on a read-only descriptor.
    return ::open(name.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

TCompanionLock::~TCompanionLock()
{
    release();
}

QString TCompanionLock::LockFileName(const QString& databaseFile)
{
    return databaseFile + QStringLiteral(".lock");
}

TCompanionLock::Result TCompanionLock::lockShared(const QString& databaseFile, int waitMs)
{
    return lock(databaseFile, LOCK_SH, waitMs);
}

TCompanionLock::Result TCompanionLock::tryLockExclusive(const QString& databaseFile)
{
    return lock(databaseFile, LOCK_EX, 0);
}

// flock, not fcntl: fcntl locks belong to the process, so a second
// descriptor of the same program would not see its own connection's lock,
// and closing any descriptor of the file would drop them all.
TCompanionLock::Result TCompanionLock::lock(const QString& databaseFile, int operation, int waitMs)
{
    release();
    const int fd = openLockFile(LockFileName(databaseFile));
    if (fd < 0)
        return Result::Unavailable;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) {
            m_fd = fd;
            return Result::Locked;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || waited.elapsed() >= waitMs) {
            ::close(fd);
            return error == EWOULDBLOCK ? Result::Busy : Result::Unavailable;
        }
        QThread::msleep(20);
    }
}

void TCompanionLock::release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd); // closing the descriptor drops the lock
    m_fd = -1;
}
