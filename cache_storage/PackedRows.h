#pragma once

#include "cache_storage/ByteBlocks.h"
#include "cache_storage/RowValues.h"

#include <QList>
#include <QtGlobal>

namespace dravik {

// Names one row of a store for as long as the store holds it, however rows
// before it come and go.
using RowId = quint64;

// Rows of a fixed number of columns, their values packed as bytes in a few
// large blocks (see PackedValues.h) and the rows addressed by a small entry
// each: the row's id and where its bytes lie. Appending never copies earlier
// rows; inserting and removing rows move only the entries. A row stored
// with new values gets them packed anew after everything else; its old
// bytes are simply left, as edits come at typing speed.
//
// Copies share their bytes until either changes.
class PackedRows {
public:
    PackedRows() = default;
    explicit PackedRows(int columnCount, qsizetype blockSize = ByteBlocks::defaultBlockSize)
        : m_columnCount(columnCount), m_bytes(blockSize)
    {
    }

    int columnCount() const noexcept { return m_columnCount; }
    int size() const noexcept { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const noexcept { return m_entries.isEmpty(); }

    RowId id(int row) const { return m_entries.at(row).id; }
    // The position of the row `id`; -1 if there is none.
    int indexOf(RowId id) const;
    // The position of the first row holding exactly `values` (a null only
    // where `values` has one); -1 if there is none. Rows are compared as
    // packed, so finding one costs no copy of any row.
    int indexOf(const RowValues &values) const;
    // One value of `row`, unpacked.
    FieldValue value(int row, int column) const;
    // Every value of `row`, unpacked.
    RowValues values(int row) const;

    // Every function that stores values takes one for each column and throws
    // DravikError for any other number.

    // Adds a row after the last one; returns its new id.
    RowId append(const RowValues &values);
    // Adds a row at `position`, before the row there; returns its new id.
    RowId insert(int position, const RowValues &values);
    // Puts a row taken out earlier back at `position`, under its id.
    void reinsert(int position, RowId id, const RowValues &values);
    // Gives `row` new values.
    void replace(int row, const RowValues &values);
    void removeAt(int row);

private:
    struct Entry {
        RowId id;
        ByteBlocks::Place place;
    };

    ByteBlocks::Place store(const RowValues &values);

    int m_columnCount = 0;
    ByteBlocks m_bytes;
    QList<Entry> m_entries;
    RowId m_nextId = 1;
};

} // namespace dravik
