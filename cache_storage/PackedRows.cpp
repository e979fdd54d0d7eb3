/*
 * Stores rows as packed bytes and reaches them through the entries, whose order is the row order.
 * Both ways of adding a row end in reinsert(), and new values pass through store(), which checks
 * their number before anything is written. Lookups by id or by values scan the entries from the
 * front.
 */
#include "cache_storage/PackedRows.h"

#include "cache_storage/PackedValues.h"
#include "errors/Errors.h"

#include <algorithm>

namespace dravik {

int PackedRows::indexOf(RowId id) const
{
    const auto found =
        std::find_if(m_entries.cbegin(), m_entries.cend(), [id](const Entry &entry) { return entry.id == id; });
    return found == m_entries.cend() ? -1 : static_cast<int>(found - m_entries.cbegin());
}

int PackedRows::indexOf(const RowValues &values) const
{
    if (values.size() != m_columnCount)
        return -1;
    // Packed, equal values are equal bytes, and a row's bytes end where its
    // last value does.
    QByteArray wanted(packed::sizeOf(values), Qt::Uninitialized);
    packed::write(values, wanted.data());
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const Entry &entry) {
        const char *row = m_bytes.at(entry.place);
        // The sizes are compared first, so that std::equal never reads past the end of a shorter
        // row.
        return packed::sizeAt(row, m_columnCount) == wanted.size() && std::equal(wanted.cbegin(), wanted.cend(), row);
    });
    return found == m_entries.cend() ? -1 : static_cast<int>(found - m_entries.cbegin());
}

FieldValue PackedRows::value(int row, int column) const
{
    return packed::valueAt(m_bytes.at(m_entries.at(row).place), column);
}

RowValues PackedRows::values(int row) const
{
    return packed::valuesAt(m_bytes.at(m_entries.at(row).place), m_columnCount);
}

RowId PackedRows::append(const RowValues &values) { return insert(size(), values); }

RowId PackedRows::insert(int position, const RowValues &values)
{
    const RowId id = m_nextId;
    reinsert(position, id, values);
    return id;
}

void PackedRows::reinsert(int position, RowId id, const RowValues &values)
{
    // The values are stored before the list changes, so a wrong number of them throws with the
    // entries and m_nextId as they were.
    m_entries.insert(position, {id, store(values)});
    // Keeps new ids above any id put back: with m_nextId at 6, id 3 leaves it at 6 and id 9 raises
    // it to 10.
    m_nextId = std::max(m_nextId, id + 1);
}

void PackedRows::replace(int row, const RowValues &values) { m_entries[row].place = store(values); }

void PackedRows::removeAt(int row) { m_entries.removeAt(row); }

ByteBlocks::Place PackedRows::store(const RowValues &values)
{
    if (values.size() != m_columnCount)
        throw DravikError(QStringLiteral("A row of %1 values for %2 columns").arg(values.size()).arg(m_columnCount));
    const ByteBlocks::Room room = m_bytes.append(packed::sizeOf(values));
    packed::write(values, room.bytes);
    return room.place;
}

} // namespace dravik
