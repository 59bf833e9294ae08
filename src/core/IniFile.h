#pragma once

#include "core/SmallFile.h"
#include "core/TextDecoding.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <vector>

// config.ini with the semantics of a Windows profile file: sections and keys
// compared without regard to case, booleans stored as 1/0 and read as
// integers, an unreadable integer giving the caller's default, and every
// change written to disk at once (writing the value a key already has
// leaves the file alone). The parsed file is kept and read again
// only when it changed on disk, so edits made by hand while the program runs
// are seen. Written as UTF-8 with CR LF, readable by its owner only when
// created (it holds login digests); a file without a path lives in memory.
//
// A file that is not a regular file or is too large is reported once and
// left untouched: the settings then live in memory for this run. Names and
// values that would break a line or the key=value split are refused (the
// write returns false).
class IniFile
{
public:
    explicit IniFile(QString path = QString());

    QString path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);

    bool deleteKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSection(const QString& section) const;       // the keys
    QStringList readSectionValues(const QString& section) const; // "key=value" lines

    // Whether the file on disk was refused and the settings live in memory.
    bool refused() const;

private:
    struct Line {
        QString text; // the line as it stands, for comments and blank lines
        QString key;  // empty for anything that is not a key line
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };
    using Sections = std::vector<Section>;

    static Sections parse(const QString& text);
    static QString format(const Sections& sections);
    const Sections& load() const;
    bool store(const Sections& sections);
    void refuse(const QString& reason) const;
    static Section* find(Sections& sections, const QString& name);
    static const Section* find(const Sections& sections, const QString& name);

    QString m_path;
    mutable QRecursiveMutex m_mutex; // recursive: the report of a refused file may run an event loop
    mutable Sections m_memory;       // used when there is no path or the file was refused
    mutable bool m_refused = false;
    mutable Sections m_cache; // the file as last read or written
    mutable FileStamp m_cacheStamp;
    mutable bool m_cacheValid = false;
};

// Whether a section name, key or value can be written without breaking the
// file's lines or its key=value split.
bool IsSafeIniSection(const QString& section);
bool IsSafeIniKey(const QString& key);
bool IsSafeIniValue(const QString& value);
