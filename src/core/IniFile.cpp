#include "core/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace
{

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Integers as the profile API reads them: decimal, or hexadecimal with "0x"/"$".
bool parseInteger(QString text, int* value)
{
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

} // namespace

QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}

IniFile::Sections IniFile::load() const
{
    if (m_path.isEmpty())
        return m_memory;

    Sections sections;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    const QString text = DecodeText(file.readAll());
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
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        }
        sections.back().lines.push_back(line);
    }
    // A trailing line break leaves one empty line behind; drop trailing blanks.
    for (Section& section : sections) {
        while (!section.lines.empty() && section.lines.back().key.isEmpty() &&
               section.lines.back().text.trimmed().isEmpty())
            section.lines.pop_back();
    }
    return sections;
}

bool IniFile::store(const Sections& sections)
{
    if (m_path.isEmpty()) {
        m_memory = sections;
        return true;
    }
    QString text;
    bool afterNamedSection = false; // named sections are set apart by one blank line
    for (const Section& section : sections) {
        if (!section.name.isEmpty()) {
            if (afterNamedSection)
                text += QStringLiteral("\r\n");
            text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
            afterNamedSection = true;
        }
        for (const Line& line : section.lines)
            text += (line.key.isEmpty() ? line.text : line.key + QLatin1Char('=') + line.value) +
                    QStringLiteral("\r\n");
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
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
    const Sections sections = load();
    if (const Section* s = find(sections, section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty() && sameName(line.key, key))
                return line.value;
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    int value = 0;
    return parseInteger(readString(section, key, QString()), &value) ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QMutexLocker lock(&m_mutex);
    Sections sections = load();
    Section* s = find(sections, section);
    if (!s) {
        sections.push_back(Section{section, {}});
        s = &sections.back();
    }
    for (Line& line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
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
    std::erase_if(s->lines, [&](const Line& line) { return !line.key.isEmpty() && sameName(line.key, key); });
    return s->lines.size() == before || store(sections);
}

bool IniFile::eraseSection(const QString& section)
{
    QMutexLocker lock(&m_mutex);
    Sections sections = load();
    const auto before = sections.size();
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
    for (const QString& pair : readSectionValues(section))
        keys << pair.section(QLatin1Char('='), 0, 0);
    return keys;
}

QStringList IniFile::readSectionValues(const QString& section) const
{
    QMutexLocker lock(&m_mutex);
    const Sections sections = load();
    QStringList result;
    if (const Section* s = find(sections, section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty())
                result << line.key + QLatin1Char('=') + line.value;
    return result;
}
