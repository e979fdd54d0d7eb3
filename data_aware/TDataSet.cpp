/*
 * Fields belong to a dataset by being its direct QObject children, so the lookups here walk the
 * child list and no separate one is kept.
 */
#include "data_aware/TDataSet.h"

#include "data_aware/TField.h"

namespace dravik {

TDataSet::TDataSet(QObject *owner) : QObject(owner) {}

QList<TField *> TDataSet::fields() const { return findChildren<TField *>(QString(), Qt::FindDirectChildrenOnly); }

TField *TDataSet::findField(const QString &fieldName) const
{
    for (TField *field : fields()) {
        if (field->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

bool TDataSet::fitsField(const TField *field, const QString &text) const
{
    return !field || field->size() <= 0 || text.size() <= field->size();
}

void TDataSet::setState(DataState state)
{
    if (state == m_state)
        return;
    // Stored before the signal goes out, so a slot that calls state() already reads the new one.
    m_state = state;
    emit stateChanged(state);
}

} // namespace dravik
