#pragma once

#include <QString>

#include <utility>
#include <vector>

// An ordered name=value list: keys compared without regard to case, an empty
// value is not stored, and a key that is not stored reads as empty text.
class KeyedList
{
public:
    QString value(const QString& key) const
    {
        for (const auto& [k, v] : m_items)
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }

    void setValue(const QString& key, const QString& value)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (it->first.compare(key, Qt::CaseInsensitive) == 0) {
                if (value.isEmpty())
                    m_items.erase(it);
                else
                    it->second = value;
                return;
            }
        }
        if (!value.isEmpty())
            m_items.emplace_back(key, value);
    }

    bool contains(const QString& key) const { return !value(key).isEmpty(); }
    int count() const { return int(m_items.size()); }
    void clear() { m_items.clear(); }

private:
    std::vector<std::pair<QString, QString>> m_items;
};
