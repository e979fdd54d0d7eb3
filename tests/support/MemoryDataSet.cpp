#include "MemoryDataSet.h"

#include "data_aware/TField.h"
#include "errors/Errors.h"

#include <algorithm>

namespace dravik::testing {

MemoryDataSet::MemoryDataSet(QObject *owner, const QList<MemoryField> &fields)
    : TDataSet(owner), m_fieldCount(static_cast<int>(fields.size()))
{
    for (const MemoryField &declared : fields) {
        auto *field = new TStringField(declared.name, declared.size, this);
        field->setDisplayLabel(declared.displayLabel);
    }
}

void MemoryDataSet::addRow(const QStringList &values)
{
    QStringList row = values;
    while (row.size() < m_fieldCount)
        row.append(QString());
    m_rows.append(row);
    if (active()) {
        if (m_current < 0)
            m_current = 0;
        emit dataChanged();
    }
}

void MemoryDataSet::open()
{
    if (active())
        return;
    setState(DataState::Opening);
    m_current = m_rows.isEmpty() ? -1 : 0;
    setState(DataState::Browse);
    emit dataChanged();
    emit recordMoved();
}

void MemoryDataSet::close()
{
    if (state() == DataState::Insert)
        cancel();
    m_current = -1;
    m_modified = false;
    setState(DataState::Inactive);
    emit dataChanged();
}

QString MemoryDataSet::fieldText(const QString &fieldName) const
{
    return m_current < 0 ? QString() : displayText(m_current, findField(fieldName));
}

int MemoryDataSet::recordCount() const
{
    if (!active())
        return 0;
    return rowCount() + (state() == DataState::Insert ? 1 : 0);
}

QString MemoryDataSet::displayText(int row, const TField *field) const
{
    const int column = fieldIndex(field);
    if (column < 0 || row < 0 || row >= recordCount())
        return {};
    if (editing() && row == m_current)
        return m_buffer.at(column);
    // Rows after a record being inserted sit one further down.
    const int stored = state() == DataState::Insert && row > m_current ? row - 1 : row;
    return m_rows.at(stored).at(column);
}

void MemoryDataSet::setFieldText(TField *field, const QString &text)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DravikError(QStringLiteral("Field not found"));
    if (!editing())
        edit();
    m_buffer[column] = text;
    m_modified = true;
    emit dataChanged();
}

void MemoryDataSet::first()
{
    checkActive();
    checkBrowseMode();
    setCurrent(m_rows.isEmpty() ? -1 : 0);
}

void MemoryDataSet::prior()
{
    moveTo(m_current - 1);
}

void MemoryDataSet::next()
{
    moveTo(m_current + 1);
}

void MemoryDataSet::last()
{
    checkActive();
    checkBrowseMode();
    setCurrent(rowCount() - 1);
}

void MemoryDataSet::moveBy(int distance)
{
    moveTo(m_current + distance);
}

void MemoryDataSet::setRecNo(int row)
{
    if (row != m_current)
        moveTo(row);
}

void MemoryDataSet::insert()
{
    checkActive();
    checkCanModify();
    checkBrowseMode();
    startInsert(std::max(m_current, 0));
}

void MemoryDataSet::append()
{
    checkActive();
    checkCanModify();
    checkBrowseMode();
    startInsert(rowCount());
}

void MemoryDataSet::edit()
{
    checkActive();
    if (editing())
        return;
    checkCanModify();
    if (m_rows.isEmpty()) {
        startInsert(0);
        return;
    }
    m_buffer = m_rows.at(m_current);
    m_modified = false;
    setState(DataState::Edit);
}

void MemoryDataSet::post()
{
    checkActive();
    if (!editing())
        return;
    if (m_beforePost)
        m_beforePost(*this);
    if (state() == DataState::Insert)
        m_rows.insert(m_current, m_buffer);
    else
        m_rows[m_current] = m_buffer;
    m_modified = false;
    setState(DataState::Browse);
    emit dataChanged();
}

void MemoryDataSet::cancel()
{
    checkActive();
    if (!editing())
        return;
    const bool inserting = state() == DataState::Insert;
    m_modified = false;
    m_buffer.clear();
    if (inserting)
        m_current = std::min(m_current, rowCount() - 1);
    setState(DataState::Browse);
    emit dataChanged();
    if (inserting)
        emit recordMoved();
}

void MemoryDataSet::deleteRecord()
{
    checkActive();
    checkCanModify();
    if (state() == DataState::Insert) {
        cancel();
        return;
    }
    if (m_rows.isEmpty())
        throw DravikError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (editing()) {
        m_modified = false;
        setState(DataState::Browse);
    }
    m_rows.removeAt(m_current);
    m_current = std::min(m_current, rowCount() - 1);
    emit dataChanged();
    emit recordMoved();
}

void MemoryDataSet::refresh()
{
    checkActive();
    ++m_refreshCount;
}

int MemoryDataSet::fieldIndex(const TField *field) const
{
    return static_cast<int>(fields().indexOf(const_cast<TField *>(field)));
}

void MemoryDataSet::checkActive() const
{
    if (!active())
        throw DravikError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void MemoryDataSet::checkCanModify() const
{
    if (m_readOnly)
        throw DravikError(QStringLiteral("Cannot modify a read-only dataset"));
}

void MemoryDataSet::checkBrowseMode()
{
    if (!editing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void MemoryDataSet::moveTo(int row)
{
    checkActive();
    // An untouched inserted record disappears when it is left; the rows
    // below it move up by one.
    const bool dropsInsert = state() == DataState::Insert && !m_modified;
    const int inserted = m_current;
    checkBrowseMode();
    const int target = dropsInsert && row > inserted ? row - 1 : row;
    setCurrent(m_rows.isEmpty() ? -1 : std::clamp(target, 0, rowCount() - 1));
}

void MemoryDataSet::startInsert(int position)
{
    m_buffer = QStringList();
    for (int column = 0; column < m_fieldCount; ++column)
        m_buffer.append(QString());
    m_modified = false;
    m_current = position;
    setState(DataState::Insert);
    emit dataChanged();
    emit recordMoved();
}

void MemoryDataSet::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    emit recordMoved();
}

} // namespace dravik::testing
