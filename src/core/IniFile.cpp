/*
 * Keeps a settings file in INI form as ordered sections of raw lines, so comments and unknown
 * lines survive a rewrite. Every public read or write takes the mutex and works through load,
 * which reparses the file only when its stamp has changed. A write changes a copy and stores it
 * through QSaveFile. An unreadable or foreign-replaced file makes the object refuse, after which
 * settings live only in memory. Section and key names compare case-insensitively.
 */
#include "core/IniFile.h"

#include "core/LogError.h"
#include "core/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Integers as the profile API reads them: decimal, or hexadecimal with "0x"/"$".
bool parseInteger(QString text, int* value)
{
    // For example, "0x1F" and "$1F" both give 31, and "31" gives 31. Text that fails to parse,
    // including empty text, returns false, so callers use their default.
    text = text.trimmed();
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        *value = text.mid(2).toInt(&ok, 16);
    else if (text.startsWith(QLatin1Char('$')))
        *value = text.mid(1).toInt(&ok, 16);
    else
        *value = text.toInt(&ok, 10);
    return ok;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

bool IsSafeIniSection(const QString& section)
{
    // A ']' would end the header early and a line break would start a new line, so either would
    // corrupt the written file.
    return !section.trimmed().isEmpty() && !section.contains(QLatin1Char(']')) && !hasLineBreak(section);
}

bool IsSafeIniKey(const QString& key)
{
    const QString trimmed = key.trimmed();
    // An '=' would move the key/value split, and a key starting with ';' or '[' would read back as
    // a comment or a section header.
    return !trimmed.isEmpty() && !key.contains(QLatin1Char('=')) && !hasLineBreak(key) &&
           !trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('['));
}

bool IsSafeIniValue(const QString& value)
{
    return !hasLineBreak(value);
}

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}

bool IniFile::refused() const
{
    QMutexLocker lock(&m_mutex);
    load();
    return m_refused;
}

// Runs at most once per object, because load and store both return early once m_refused is set.
// Clearing m_memory makes the defaults apply.
void IniFile::refuse(const QString& reason) const
{
    m_refused = true;
    m_memory.clear();
    LogError(QStringLiteral("{E3984A62-8627-4C37-BD9C-908F8E263D4E}"), true,
             Msg(QStringLiteral("Файл настроек не прочитан и не будет изменён: ") + m_path +
                     QStringLiteral("\r\n") + reason +
                     QStringLiteral(".\r\nДо закрытия программы действуют настройки по умолчанию."),
                 QStringLiteral("The settings file is not read and will not be changed: ") + m_path +
                     QStringLiteral("\r\n") + reason +
                     QStringLiteral(".\r\nDefault settings apply until the program is closed.")));
}

IniFile::Sections IniFile::parse(const QString& text)
{
    Sections sections;
    // The unnamed first section holds lines before any header; format writes them without a
    // header.
    sections.push_back(Section{}); // lines before the first section header
    for (QString raw : text.split(QLatin1Char('\n'))) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            sections.push_back(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        Line line{raw, {}, {}};
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        // Requiring eq > 0 keeps a line that starts with '=' as plain text; comment lines stay
        // plain text too.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        }
        sections.back().lines.push_back(line);
    }
    // A trailing line break leaves one empty line behind; drop trailing blanks.
    for (Section& section : sections) {
        // Only keyless blank lines are dropped, so a trailing comment stays; the empty line left
        // by a final line break goes here.
        while (!section.lines.empty() && section.lines.back().key.isEmpty() &&
               section.lines.back().text.trimmed().isEmpty())
            section.lines.pop_back();
    }
    return sections;
}

QString IniFile::format(const Sections& sections)
{
    QString text;
    // The first named section gets no blank line before it and each later one gets exactly one,
    // replacing the blanks that parse removed.
    bool afterNamedSection = false; // named sections are set apart by one blank line
    for (const Section& section : sections) {
        if (!section.name.isEmpty()) {
            if (afterNamedSection)
                text += QStringLiteral("\r\n");
            text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
            afterNamedSection = true;
        }
        // Keyed lines are rebuilt as key=value without the original spacing; all other lines are
        // written back verbatim.
        for (const Line& line : section.lines)
            text += (line.key.isEmpty() ? line.text : line.key + QLatin1Char('=') + line.value) +
                    QStringLiteral("\r\n");
    }
    return text;
}

const IniFile::Sections& IniFile::load() const
{
    // With no path, or after a refusal, settings live only in m_memory.
    if (m_path.isEmpty() || m_refused)
        return m_memory;
    // The cache is reused while the file's stamp matches the one recorded at the last read or
    // write.
    if (m_cacheValid && StampOf(m_path) == m_cacheStamp)
        return m_cache;

    const SmallFile file = ReadSmallFile(m_path, kMaxSettingsFileSize);
    // A missing file is parsed like any readable one rather than refused.
    if (file.status != SmallFileStatus::Ok && file.status != SmallFileStatus::Missing) {
        refuse(file.error);
        return m_memory;
    }
    m_cache = parse(DecodeText(file.bytes));
    m_cacheStamp = file.stamp;
    m_cacheValid = true;
    return m_cache;
}

bool IniFile::store(const Sections& sections)
{
    if (m_path.isEmpty() || m_refused) {
        m_memory = sections;
        return true;
    }
    QString error;
    // When the file may not be replaced, the change is kept in memory and true is returned, so
    // callers see success.
    if (!MayReplaceSmallFile(m_path, kMaxSettingsFileSize, &error)) {
        // Replaced by something foreign since it was read: leave it alone.
        refuse(error);
        m_memory = sections;
        return true;
    }
    const bool created = !QFileInfo::exists(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Only a file that this call creates is set to owner read/write.
    if (created)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(format(sections).toUtf8());
    if (!file.commit())
        return false;
    m_cache = sections;
    // The stamp is read back after commit so the next load finds the cache current; if the file no
    // longer exists, the cache is marked stale.
    m_cacheStamp = StampOf(m_path);
    m_cacheValid = m_cacheStamp.exists;
    return true;
}

IniFile::Section* IniFile::find(Sections& sections, const QString& name)
{
    for (Section& section : sections)
        if (!section.name.isEmpty() && sameName(section.name, name))
            return &section;
    return nullptr;
}

const IniFile::Section* IniFile::find(const Sections& sections, const QString& name)
{
    return find(const_cast<Sections&>(sections), name);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    QMutexLocker lock(&m_mutex);
    const Sections& sections = load();
    if (const Section* s = find(sections, section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty() && sameName(line.key, key))
                return line.value;
    return def;
}

// A missing key and an unparsable value both give def; for example, "yes" reads as def.
int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    int value = 0;
    return parseInteger(readString(section, key, QString()), &value) ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // Any nonzero integer reads as true.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QMutexLocker lock(&m_mutex);
    // Unsafe names or values are rejected before anything is loaded, so nothing is written.
    if (!IsSafeIniSection(section) || !IsSafeIniKey(key) || !IsSafeIniValue(value))
        return false;
    // This is a copy, so a failed store leaves the cache matching the file.
    Sections sections = load();
    Section* s = find(sections, section);
    // A missing section is appended at the end of the file.
    if (!s) {
        sections.push_back(Section{section, {}});
        s = &sections.back();
    }
    // Only the first matching key is updated; later duplicates keep their old values.
    for (Line& line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            if (line.value == value)
                return true; // the file already says so: no rewrite, no flush to disk
            line.value = value;
            return store(sections);
        }
    }
    s->lines.push_back(Line{{}, key, value});
    return store(sections);
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    Sections sections = load();
    Section* s = find(sections, section);
    if (!s)
        return true;
    const auto before = s->lines.size();
    // Every line with the key is removed, duplicates included; when nothing was removed, the file
    // is not rewritten.
    std::erase_if(s->lines, [&](const Line& line) { return !line.key.isEmpty() && sameName(line.key, key); });
    return s->lines.size() == before || store(sections);
}

bool IniFile::eraseSection(const QString& section)
{
    QMutexLocker lock(&m_mutex);
    Sections sections = load();
    const auto before = sections.size();
    // Every section with the name is removed, duplicates included; the unnamed first section never
    // matches.
    std::erase_if(sections, [&](const Section& s) { return !s.name.isEmpty() && sameName(s.name, section); });
    return sections.size() == before || store(sections);
}

bool IniFile::sectionExists(const QString& section) const
{
    QMutexLocker lock(&m_mutex);
    return find(load(), section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return readSection(section).contains(key, Qt::CaseInsensitive);
}

QStringList IniFile::readSection(const QString& section) const
{
    QStringList keys;
    // Splitting at the first '=' returns the whole key, because parse ends every key at the first
    // '='.
    for (const QString& pair : readSectionValues(section))
        keys << pair.section(QLatin1Char('='), 0, 0);
    return keys;
}

QStringList IniFile::readSectionValues(const QString& section) const
{
    QMutexLocker lock(&m_mutex);
    const Sections& sections = load();
    QStringList result;
    if (const Section* s = find(sections, section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty())
                result << line.key + QLatin1Char('=') + line.value;
    return result;
}
