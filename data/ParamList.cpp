/*
 * Scans the entries front to back; an absent key reads like an empty value.
 */
#include "data/ParamList.h"

namespace dravik {

QString ParamList::value(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}

} // namespace dravik
