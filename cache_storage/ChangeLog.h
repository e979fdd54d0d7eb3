#pragma once

#include "cache_storage/PackedRows.h"
#include "cache_storage/RowValues.h"

#include <QList>

#include <optional>

namespace dravik {

// Where a deleted row stood: just before the row `followedBy`, or, with no
// such row left, at `position`.
struct RowPlace {
    std::optional<RowId> followedBy;
    int position = 0;
};

// The pending changes of a record cache, one per changed row, in the order
// the rows were first changed. Each keeps the row's values as read beside
// its new ones, so the change can be found on the server and taken back.
class ChangeLog {
public:
    struct Entry {
        RowId row;
        RowChange change;
        // Only for a deleted row.
        RowPlace place;
    };

    bool isEmpty() const noexcept { return m_entries.isEmpty(); }
    int count() const noexcept { return static_cast<int>(m_entries.size()); }
    const QList<Entry> &entries() const noexcept { return m_entries; }
    // The changes to send, in log order.
    QList<RowChange> changes() const;

    // A new row was stored.
    void recordInsert(RowId row, const RowValues &values);
    // `row`, holding `valuesBefore`, was stored with `values`. A row changed
    // before keeps its values as read; one now back at them has no change.
    void recordEdit(RowId row, const RowValues &valuesBefore, const RowValues &values);
    // `row`, holding `valuesBefore`, was removed from `place`. A new row
    // simply leaves the log; a modified one is deleted as it was read.
    void recordDelete(RowId row, const RowValues &valuesBefore, RowPlace place);

    // Empties the log, handing over what it held.
    QList<Entry> takeAll();
    void clear() { m_entries.clear(); }

private:
    Entry *find(RowId row);

    QList<Entry> m_entries;
};

} // namespace dravik
