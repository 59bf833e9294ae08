#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <vector>

// config.ini with the semantics of a Windows profile file: sections and keys
// compared without regard to case, booleans stored as 1/0 and read as
// integers, an unreadable integer giving the caller's default, and every
// change written to disk at once. The file is read again for every call, so
// edits made by hand while the program runs are seen. Written as UTF-8 with
// CR LF; a file without a path lives in memory only.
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

    Sections load() const;
    bool store(const Sections& sections);
    static Section* find(Sections& sections, const QString& name);
    static const Section* find(const Sections& sections, const QString& name);

    QString m_path;
    mutable QMutex m_mutex;
    Sections m_memory; // used when there is no path
};

// Decodes a text file's bytes: UTF-8 or UTF-16 with a byte-order mark, else
// UTF-8 (bytes that are not valid UTF-8 read as Latin-1 rather than being lost).
QString DecodeText(const QByteArray& bytes);
