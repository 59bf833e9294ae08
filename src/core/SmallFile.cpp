/*
 * Reads settings and list files with POSIX calls. It opens the file without blocking, runs fstat
 * on the opened descriptor, refuses anything that is not regular or is over the limit, then reads
 * into a growing buffer. The stamp comes from that same stat, so callers can compare it with a
 * later StampOf to notice a change. Descriptor closes the file on every return path.
 */
#include "core/SmallFile.h"

#include "core/Messages.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

FileStamp stampOf(const struct stat& info)
{
    // The modification time is stored in nanoseconds, as seconds times 1000000000 plus the
    // nanosecond part, so two writes within one second can still give different stamps.
    return {true, std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
            std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString notRegularText()
{
    return Msg(QStringLiteral("это не обычный файл"), QStringLiteral("it is not a regular file"));
}

QString tooLargeText(std::int64_t size, std::int64_t maxSize)
{
    return Msg(QStringLiteral("файл занимает %1 байт, допустимо не более %2"),
               QStringLiteral("the file holds %1 bytes, at most %2 are accepted"))
        .arg(size)
        .arg(maxSize);
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

FileStamp StampOf(const QString& path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return stampOf(info);
}

SmallFile ReadSmallFile(const QString& path, std::int64_t maxSize)
{
    SmallFile result;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting
    // for a writer; the type is then checked on what was opened.
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int code = errno;
        // Only ENOENT counts as Missing, which callers treat as no file at all; every other open
        // error is Unreadable.
        result.status = code == ENOENT ? SmallFileStatus::Missing : SmallFileStatus::Unreadable;
        result.error = systemError(code);
        return result;
    }
    struct stat info {
    };
    if (::fstat(fd.get(), &info) != 0) {
        result.status = SmallFileStatus::Unreadable;
        result.error = systemError(errno);
        return result;
    }
    // The stamp is filled before the type and size checks, so refused results carry it too.
    result.stamp = stampOf(info);
    if (!S_ISREG(info.st_mode)) {
        result.status = SmallFileStatus::NotRegular;
        result.error = notRegularText();
        return result;
    }
    if (info.st_size > maxSize) {
        result.status = SmallFileStatus::TooLarge;
        result.error = tooLargeText(info.st_size, maxSize);
        return result;
    }
    // Read at most one byte past the limit: the file may grow while it is read.
    result.bytes.resize(qsizetype(info.st_size) + 1);
    // Example: st_size 100 gives a 101-byte buffer; one read returns 100, the next returns 0, and
    // the buffer is cut back to 100 below.
    qsizetype filled = 0;
    while (filled < result.bytes.size()) {
        const ssize_t got =
            ::read(fd.get(), result.bytes.data() + filled, size_t(result.bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.status = SmallFileStatus::Unreadable;
            result.error = systemError(errno);
            result.bytes.clear();
            return result;
        }
        if (got == 0)
            break;
        filled += got;
        // A full buffer still within the limit means the file grew while it was read. The buffer
        // then doubles, capped at maxSize+1, so reading stops one byte over the limit and the
        // check below catches it. Example: max 1000 with 600 of 600 filled gives 1001 bytes.
        if (filled == result.bytes.size() && filled <= maxSize)
            result.bytes.resize(std::min<qsizetype>(filled * 2, qsizetype(maxSize) + 1));
    }
    if (filled > maxSize) {
        result.status = SmallFileStatus::TooLarge;
        result.error = tooLargeText(filled, maxSize);
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(filled);
    result.status = SmallFileStatus::Ok;
    return result;
}

bool MayReplaceSmallFile(const QString& path, std::int64_t maxSize, QString* error)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return true; // nothing there yet (or nothing we can see: the write itself will tell)
    QString why;
    if (!S_ISREG(info.st_mode))
        why = notRegularText();
    else if (info.st_size > maxSize)
        why = tooLargeText(info.st_size, maxSize);
    if (error)
        *error = why;
    // An empty reason means the path may be replaced; the reason is handed back even when it is
    // empty.
    return why.isEmpty();
}
