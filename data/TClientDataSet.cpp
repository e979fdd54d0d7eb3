#include "data/TClientDataSet.h"

#include "data/RecordSource.h"
#include "data_aware/TField.h"
#include "errors/Errors.h"

#include <algorithm>

namespace dravik {

using Kind = RowChange::Kind;

TClientDataSet::TClientDataSet(QObject *owner) : TDataSet(owner), m_codec(QByteArray()) {}

void TClientDataSet::open()
{
    if (active())
        return;
    setState(DataState::Opening);
    try {
        // Both steps may throw; the handler below then returns the state to Inactive before
        // passing the error on.
        load(source().fetch());
    } catch (...) {
        setState(DataState::Inactive);
        throw;
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    setState(DataState::Browse);
    emit dataChanged(DataChange::allRows());
    emit recordMoved();
}

void TClientDataSet::close()
{
    if (!active())
        return;
    m_rows = {};
    m_columnNames.clear();
    m_fieldColumns.clear();
    m_changes.clear();
    m_lastChangedRow.reset();
    // A save not known to have landed is let go with the rows.
    m_unknownSave.clear();
    m_unknownRowEdited.reset();
    m_initial.clear();
    m_buffer.clear();
    m_modified = false;
    m_current = -1;
    setState(DataState::Inactive);
    emit dataChanged(DataChange::allRows());
}

void TClientDataSet::applyUpdates()
{
    checkActive();
    checkBrowseMode();
    if (m_changes.isEmpty())
        return;
    QList<RowValues> stored;
    try {
        stored = source().applyUpdates(m_changes.changes(), m_columnNames);
    } catch (const SaveOutcomeUnknown &) {
        const std::optional<RowId> reopened = m_lastChangedRow;
        m_unknownSave = m_changes.takeAll();
        takeBack(m_unknownSave);
        m_unknownRowEdited = editing() ? reopened : std::nullopt;
        throw;
    } catch (...) {
        takeBack(m_changes.takeAll());
        throw;
    }
    // What was sent is now what the server holds: the rows' values are
    // their values as read from here on. An inserted or updated row holds
    // what the table made of it (a column's default, a trigger's change),
    // so that the grid shows what is stored and its next edit or delete
    // finds it.
    qsizetype nextStored = 0;
    for (const ChangeLog::Entry &entry : m_changes.entries()) {
        if (entry.change.kind == Kind::Deleted)
            continue;
        const RowValues &held = stored.at(nextStored++);
        // The row just posted is the current one; only a send of several
        // changes looks further (a search through every row).
        const bool current = m_current >= 0 && m_current < m_rows.size() && m_rows.id(m_current) == entry.row;
        const int row = current ? m_current : m_rows.indexOf(entry.row);
        if (row < 0 || m_rows.values(row) == held)
            continue;
        m_rows.replace(row, held);
        emit dataChanged(DataChange::row(row));
    }
    m_changes.clear();
    m_lastChangedRow.reset();
}

// While a record is inserted, m_current may equal the number of stored rows or name another
// record's row, so the value must come from the buffer then.
FieldValue TClientDataSet::fieldValue(const TField *field) const
{
    const int column = columnOf(field);
    if (column < 0 || m_current < 0)
        return std::nullopt;
    return editing() ? m_buffer.at(column) : m_rows.value(m_current, column);
}

FieldValue TClientDataSet::oldFieldValue(const TField *field) const
{
    const int column = columnOf(field);
    if (column < 0 || m_current < 0)
        return std::nullopt;
    return editing() ? m_initial.at(column) : m_rows.value(m_current, column);
}

int TClientDataSet::recordCount() const
{
    if (!active())
        return 0;
    // The record being inserted is not in m_rows yet: three stored rows count as four until it is
    // posted or cancelled.
    return static_cast<int>(m_rows.size()) + (state() == DataState::Insert ? 1 : 0);
}

QString TClientDataSet::displayText(int row, const TField *field) const
{
    const int column = columnOf(field);
    if (column < 0 || row < 0 || row >= recordCount())
        return {};
    if (editing() && row == m_current)
        return textOf(m_buffer.at(column));
    return textOf(m_rows.value(storedRow(row), column));
}

void TClientDataSet::setFieldText(TField *field, const QString &text)
{
    const int column = columnOf(field);
    if (column < 0)
        throw DravikError(QStringLiteral("Field '%1' not found").arg(field ? field->fieldName() : QString()));
    // On an empty dataset edit() starts an insert instead; either way the buffer is filled when
    // the lines below read it.
    if (!editing())
        edit();
    // Bytes the user did not change are never converted back from text:
    // a conversion need not give the same bytes again.
    if (text == textOf(m_buffer.at(column)))
        return;
    // Going back to the text shown at the start restores the original bytes, but still marks the
    // record modified, so leaving it posts it.
    if (text == textOf(m_initial.at(column)))
        m_buffer[column] = m_initial.at(column);
    else
        m_buffer[column] = text.isEmpty() ? FieldValue() : FieldValue(m_codec.fromText(text));
    m_modified = true;
    emit dataChanged(DataChange::row(m_current));
}

bool TClientDataSet::fitsField(const TField *field, const QString &text) const
{
    if (!m_codec.holds(text))
        return false;
    // Without a field, or with a size of 0 or less, only the character set limits the text.
    return !field || field->size() <= 0 || m_codec.fromText(text).size() <= field->size();
}

void TClientDataSet::first()
{
    checkActive();
    checkBrowseMode();
    // The rows are counted after checkBrowseMode(), which may have posted an insert and so added
    // one.
    setCurrent(m_rows.isEmpty() ? -1 : 0);
}

void TClientDataSet::prior() { moveTo(m_current - 1); }

void TClientDataSet::next() { moveTo(m_current + 1); }

void TClientDataSet::last()
{
    checkActive();
    checkBrowseMode();
    setCurrent(static_cast<int>(m_rows.size()) - 1);
}

void TClientDataSet::moveBy(int distance) { moveTo(m_current + distance); }

void TClientDataSet::setRecNo(int row)
{
    // Naming the current row does nothing, so a record being edited stays in editing; moveTo()
    // would post or cancel it.
    if (row != m_current)
        moveTo(row);
}

void TClientDataSet::insert()
{
    checkActive();
    checkBrowseMode();
    // On an empty dataset m_current is -1, and the new record goes to position 0.
    startInsert(std::max(m_current, 0));
}

void TClientDataSet::append()
{
    checkActive();
    checkBrowseMode();
    startInsert(static_cast<int>(m_rows.size()));
}

void TClientDataSet::edit()
{
    checkActive();
    if (editing())
        return;
    if (m_rows.isEmpty()) {
        startInsert(0);
        return;
    }
    const RowValues values = m_rows.values(m_current);
    startEditing(DataState::Edit, values, values, false);
}

void TClientDataSet::post()
{
    checkActive();
    if (!editing())
        return;
    if (settleUnknownSave()) {
        stopEditing();
        setState(DataState::Browse);
        emit dataChanged(DataChange::row(m_current));
        return;
    }
    if (m_beforePost)
        m_beforePost(*this);
    if (state() == DataState::Insert) {
        const RowId row = m_rows.insert(m_current, m_buffer);
        m_changes.recordInsert(row, m_buffer);
        m_lastChangedRow = row;
    } else {
        const RowId row = m_rows.id(m_current);
        m_changes.recordEdit(row, m_rows.values(m_current), m_buffer);
        m_rows.replace(m_current, m_buffer);
        m_lastChangedRow = row;
    }
    stopEditing();
    setState(DataState::Browse);
    emit dataChanged(DataChange::row(m_current));
    if (m_afterPost)
        m_afterPost(*this);
}

void TClientDataSet::cancel()
{
    checkActive();
    if (!editing())
        return;
    const bool inserting = state() == DataState::Insert;
    const int cancelled = m_current;
    m_unknownRowEdited.reset();
    stopEditing();
    if (inserting)
        m_current = std::min(m_current, static_cast<int>(m_rows.size()) - 1);
    setState(DataState::Browse);
    emit dataChanged(inserting ? DataChange::rowRemoved(cancelled) : DataChange::row(cancelled));
    if (inserting)
        emit recordMoved();
}

void TClientDataSet::deleteRecord()
{
    checkActive();
    if (state() == DataState::Insert) {
        cancel();
        return;
    }
    if (m_rows.isEmpty())
        throw DravikError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // The row to delete may be one whose delete is found to have landed.
    const RowId target = m_rows.id(m_current);
    settleUnknownSave();
    if (m_rows.indexOf(target) < 0)
        return;
    m_current = m_rows.indexOf(target);
    if (editing()) {
        stopEditing();
        setState(DataState::Browse);
    }
    const RowId removed = m_rows.id(m_current);
    const RowValues removedValues = m_rows.values(m_current);
    m_rows.removeAt(m_current);
    RowPlace place;
    place.position = m_current;
    if (m_current < m_rows.size())
        place.followedBy = m_rows.id(m_current);
    m_changes.recordDelete(removed, removedValues, place);
    m_lastChangedRow = removed;
    m_current = std::min(m_current, static_cast<int>(m_rows.size()) - 1);
    emit dataChanged(DataChange::rowRemoved(place.position));
    emit recordMoved();
    if (m_afterDelete)
        m_afterDelete(*this);
}

void TClientDataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    if (!m_changes.isEmpty())
        throw DravikError(QStringLiteral("Must apply updates before refreshing data"));
    settleUnknownSave();
    // The current record is found again by every value as read; gone or
    // changed, its place is taken by the row now there.
    const int position = m_current;
    const RowValues current = position >= 0 ? m_rows.values(position) : RowValues();
    load(source().fetch());
    m_lastChangedRow.reset();
    const int found = position >= 0 ? m_rows.indexOf(current) : -1;
    m_current = found >= 0 ? found : std::min(std::max(position, 0), static_cast<int>(m_rows.size()) - 1);
    emit dataChanged(DataChange::allRows());
    emit recordMoved();
}

RecordSource &TClientDataSet::source() const
{
    if (!m_provider)
        throw DravikError(QStringLiteral("Missing data provider or data packet"));
    return *m_provider;
}

void TClientDataSet::load(TableData table)
{
    // Every column is read from the rows by its position among the names.
    if (table.rows.columnCount() != table.columnNames.size())
        throw DravikError(
            QStringLiteral("%1 columns read for %2 names").arg(table.rows.columnCount()).arg(table.columnNames.size()));
    // Built aside, and the members are assigned only once every field has matched. A failed load
    // thus leaves the old rows, names and mapping in place, which refresh() relies on to stay
    // usable.
    QHash<const TField *, int> fieldColumns;
    for (const TField *field : fields()) {
        const auto named =
            std::find_if(table.columnNames.cbegin(), table.columnNames.cend(), [field](const QByteArray &name) {
                return QString::fromUtf8(name).compare(field->fieldName(), Qt::CaseInsensitive) == 0;
            });
        if (named == table.columnNames.cend())
            throw DravikError(QStringLiteral("Field '%1' not found").arg(field->fieldName()));
        fieldColumns.insert(field, static_cast<int>(named - table.columnNames.cbegin()));
    }
    m_columnNames = std::move(table.columnNames);
    m_fieldColumns = std::move(fieldColumns);
    m_rows = std::move(table.rows);
}

// Gives -1 for a field that load() did not map, and for every field once the dataset is closed.
int TClientDataSet::columnOf(const TField *field) const { return m_fieldColumns.value(field, -1); }

QString TClientDataSet::textOf(const FieldValue &value) const { return value ? m_codec.toText(*value) : QString(); }

// With a record being inserted at 1 among A, B, C, row 0 is still A and row 2 is stored row 1, B.
// Row 1 itself has no stored row; displayText() answers it from the buffer first.
int TClientDataSet::storedRow(int row) const
{
    // Rows after a record being inserted sit one further down.
    return state() == DataState::Insert && row > m_current ? row - 1 : row;
}

RowValues TClientDataSet::emptyRow() const { return RowValues(m_columnNames.size()); }

void TClientDataSet::checkActive() const
{
    if (!active())
        throw DravikError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// May change the rows and m_current, and may throw from post(), so callers run it before they work
// out positions.
void TClientDataSet::checkBrowseMode()
{
    if (!editing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void TClientDataSet::moveTo(int row)
{
    checkActive();
    // An untouched inserted record disappears when it is left; the rows
    // below it move up by one.
    const bool dropsInsert = state() == DataState::Insert && !m_modified;
    const int inserted = m_current;
    checkBrowseMode();
    const int target = dropsInsert && row > inserted ? row - 1 : row;
    setCurrent(m_rows.isEmpty() ? -1 : std::clamp(target, 0, static_cast<int>(m_rows.size()) - 1));
}

// `position` may equal the number of stored rows, for an append. The signals come after the state
// is set, so that recordCount() includes the new record when they are handled.
void TClientDataSet::startInsert(int position)
{
    m_current = position;
    startEditing(DataState::Insert, emptyRow(), emptyRow(), false);
    emit dataChanged(DataChange::rowInserted(position));
    emit recordMoved();
}

// The buffers are filled before the state changes, because fieldValue() and displayText() read
// them as soon as editing() holds.
void TClientDataSet::startEditing(DataState state, const RowValues &initial, const RowValues &buffer, bool modified)
{
    m_initial = initial;
    m_buffer = buffer;
    m_modified = modified;
    setState(state);
}

// Leaves the state alone: the caller must set it before a field is read again, as the buffers are
// now empty.
void TClientDataSet::stopEditing()
{
    m_initial.clear();
    m_buffer.clear();
    m_modified = false;
}

void TClientDataSet::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    emit recordMoved();
}

void TClientDataSet::takeBack(const QList<ChangeLog::Entry> &sent)
{
    // Kept as an id, since the undoing below shifts positions.
    const std::optional<RowId> currentRow =
        m_current >= 0 && m_current < m_rows.size() ? std::optional<RowId>(m_rows.id(m_current)) : std::nullopt;
    const ChangeLog::Entry *reopened = nullptr;
    // Goes backwards because a row that a delete names as its follower may itself have been
    // deleted later, and must be back first. The reopened entry waits until the others are undone,
    // so that the position reopen() finds is final.
    for (auto entry = sent.crbegin(); entry != sent.crend(); ++entry) {
        if (entry->row == m_lastChangedRow && entry->change.kind != Kind::Deleted)
            reopened = &*entry;
        else
            undo(*entry);
    }
    if (reopened) {
        reopen(*reopened);
    } else {
        // A delete that did not reach the server gets its row, and the
        // cursor, back; otherwise the cursor stays with its row.
        int row = m_lastChangedRow ? m_rows.indexOf(*m_lastChangedRow) : -1;
        if (row < 0 && currentRow)
            row = m_rows.indexOf(*currentRow);
        if (row < 0)
            row = std::min(std::max(m_current, 0), static_cast<int>(m_rows.size()) - 1);
        m_current = row;
    }
    m_lastChangedRow.reset();
    emit dataChanged(DataChange::allRows());
    emit recordMoved();
}

void TClientDataSet::undo(const ChangeLog::Entry &entry)
{
    const int row = m_rows.indexOf(entry.row);
    switch (entry.change.kind) {
    case Kind::Inserted:
        if (row >= 0)
            m_rows.removeAt(row);
        break;
    case Kind::Modified:
        if (row >= 0)
            m_rows.replace(row, entry.change.original);
        break;
    case Kind::Deleted: {
        // Put back before its old follower, or at the end if it had none. If the follower is not
        // in the cache, the recorded position serves, limited to the rows there are now.
        int at = entry.place.followedBy ? m_rows.indexOf(*entry.place.followedBy) : static_cast<int>(m_rows.size());
        if (at < 0)
            at = std::clamp(entry.place.position, 0, static_cast<int>(m_rows.size()));
        // The row keeps its old id, so that earlier log entries for it, and takeBack()'s search
        // for the cursor, still find it.
        m_rows.reinsert(at, entry.row, entry.change.original);
        break;
    }
    }
}

bool TClientDataSet::settleUnknownSave()
{
    if (m_unknownSave.isEmpty())
        return false;
    const std::optional<QList<RowValues>> landed = source().settleUnknownSave();
    const QList<ChangeLog::Entry> settled = std::exchange(m_unknownSave, {});
    const std::optional<RowId> edited = std::exchange(m_unknownRowEdited, std::nullopt);
    if (!landed)
        return false;
    bool recordIsStored = false;
    // The rows given back are the inserts' and updates', in their order.
    qsizetype nextStored = 0;
    for (const ChangeLog::Entry &entry : settled) {
        const bool beingEdited = edited == entry.row && editing();
        if (entry.change.kind == Kind::Deleted) {
            const int row = m_rows.indexOf(entry.row);
            if (row >= 0 && !(editing() && row == m_current)) {
                m_rows.removeAt(row);
                if (m_current > row)
                    --m_current;
                if (!editing())
                    m_current = std::min(m_current, static_cast<int>(m_rows.size()) - 1);
            }
            continue;
        }
        const RowValues &stored = landed->at(nextStored++);
        if (!beingEdited) {
            takeInLanded(entry, stored);
            continue;
        }
        // Typed again as it was sent, it is the stored row itself (the
        // table's padding and triggers applied).
        recordIsStored = m_buffer == entry.change.current;
        const RowValues typed = recordIsStored ? stored : m_buffer;
        if (state() == DataState::Insert)
            m_rows.insert(m_current, stored);
        else
            m_rows.replace(m_current, stored);
        startEditing(DataState::Edit, stored, typed, true);
    }
    emit dataChanged(DataChange::allRows());
    emit recordMoved();
    return recordIsStored;
}

void TClientDataSet::takeInLanded(const ChangeLog::Entry &entry, const RowValues &stored)
{
    if (entry.change.kind == Kind::Modified) {
        const int row = m_rows.indexOf(entry.row);
        if (row >= 0 && !(editing() && row == m_current))
            m_rows.replace(row, stored);
        return;
    }
    // A row given up and abandoned is in the table all the same; the next
    // refresh puts it in its place.
    m_rows.insert(static_cast<int>(m_rows.size()), stored);
}

void TClientDataSet::reopen(const ChangeLog::Entry &entry)
{
    const int row = m_rows.indexOf(entry.row);
    m_current = row;
    if (entry.change.kind == Kind::Inserted) {
        // Taken out of the stored rows because post() inserts the record again, at the same
        // m_current; left in, it would appear twice.
        m_rows.removeAt(row);
        startEditing(DataState::Insert, emptyRow(), entry.change.current, true);
    } else {
        // With the original back in m_rows, cancel() returns to the values from before the change,
        // and a new post() logs the edit against them. Passing true for modified makes leaving the
        // record post it again rather than drop the values.
        m_rows.replace(row, entry.change.original);
        startEditing(DataState::Edit, entry.change.original, entry.change.current, true);
    }
}

} // namespace dravik
