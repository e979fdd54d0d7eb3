/*
 * Folds repeated changes to a row into one entry holding their net effect. Edits and deletions
 * find the row's entry by a linear search, then add, update or drop it. An insert appends without
 * searching, so its row must not be in the log yet.
 */
#include "cache_storage/ChangeLog.h"

#include <utility>

namespace dravik {

using Kind = RowChange::Kind;

QList<RowChange> ChangeLog::changes() const
{
    QList<RowChange> changes;
    changes.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        changes.append(entry.change);
    return changes;
}

void ChangeLog::recordInsert(RowId row, const RowValues &values)
{
    m_entries.append({row, {Kind::Inserted, {}, values}, {}});
}

void ChangeLog::recordEdit(RowId row, const RowValues &valuesBefore, const RowValues &values)
{
    Entry *entry = find(row);
    if (!entry) {
        if (values != valuesBefore)
            m_entries.append({row, {Kind::Modified, valuesBefore, values}, {}});
        return;
    }
    entry->change.current = values;
    // Only a modified row can cancel out: 5 edited to 7 and back to 5 leaves no entry. A new row
    // stays, as it still has to be inserted.
    if (entry->change.kind == Kind::Modified && entry->change.current == entry->change.original)
        m_entries.removeIf([row](const Entry &each) { return each.row == row; });
}

void ChangeLog::recordDelete(RowId row, const RowValues &valuesBefore, RowPlace place)
{
    Entry *entry = find(row);
    if (!entry) {
        m_entries.append({row, {Kind::Deleted, valuesBefore, {}}, place});
        return;
    }
    if (entry->change.kind == Kind::Inserted) {
        m_entries.removeIf([row](const Entry &each) { return each.row == row; });
        return;
    }
    // A row read as 5 and edited to 7 is logged as deleted with 5.
    entry->change = {Kind::Deleted, entry->change.original, {}};
    entry->place = place;
}

QList<ChangeLog::Entry> ChangeLog::takeAll() { return std::exchange(m_entries, {}); }

ChangeLog::Entry *ChangeLog::find(RowId row)
{
    for (Entry &entry : m_entries) {
        if (entry.row == row)
            return &entry;
    }
    return nullptr;
}

} // namespace dravik
