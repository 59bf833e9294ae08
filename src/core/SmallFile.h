#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Settings and list files come from outside: a hand edit, a copy from
// another machine, a link. They are read only when they are regular files
// of a sane size, without ever blocking (a FIFO) or reading without end
// (a device).

// What identifies one state of a file on disk, to notice changes cheaply.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path);

enum class SmallFileStatus {
    Ok,
    Missing,
    NotRegular, // a directory, FIFO, device or socket
    TooLarge,
    Unreadable,
};

struct SmallFile {
    SmallFileStatus status = SmallFileStatus::Missing;
    QByteArray bytes;
    FileStamp stamp;
    QString error; // why it was refused, for the report
};

// Reads the whole file when it is a regular file of at most maxSize bytes.
SmallFile ReadSmallFile(const QString& path, std::int64_t maxSize);

// Whether a write may replace what is at path: nothing, or a regular file of
// at most maxSize bytes (a file refused for reading is never overwritten).
bool MayReplaceSmallFile(const QString& path, std::int64_t maxSize, QString* error = nullptr);

// Settings and list files are small; anything above these is not ours.
inline constexpr std::int64_t kMaxSettingsFileSize = 1024 * 1024;
inline constexpr std::int64_t kMaxListFileSize = 4 * 1024 * 1024;
