#pragma once

#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

namespace dravik {

// A component's "key=value" parameter list: keys in the order given, looked
// up case-insensitively, the first of equal keys counting.
class ParamList {
public:
    using Entry = std::pair<QString, QString>;

    ParamList() = default;
    ParamList(std::initializer_list<Entry> entries) : m_entries(entries) {}

    // The value of `key`, or an empty text when there is none.
    QString value(const QString &key) const;
    const QList<Entry> &entries() const { return m_entries; }
    // Replaces the whole list.
    void assign(QList<Entry> entries) { m_entries = std::move(entries); }

private:
    QList<Entry> m_entries;
};

} // namespace dravik
