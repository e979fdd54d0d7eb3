/*
 * Passes the bound dataset's signals on as the source's own, so binding another dataset swaps only
 * the connections made here and listeners stay connected.
 */
#include "data_aware/TDataSource.h"

#include "data_aware/TDataSet.h"

namespace dravik {

TDataSource::TDataSource(QObject *owner) : QObject(owner) {}

void TDataSource::setDataSet(TDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // A destroyed dataset reads as null here, and Qt has already dropped its connections.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &TDataSet::stateChanged, this, &TDataSource::stateChanged);
        connect(m_dataSet, &TDataSet::dataChanged, this, &TDataSource::dataChanged);
        connect(m_dataSet, &TDataSet::recordMoved, this, &TDataSource::recordMoved);
    }
    // Sent for a null dataset too, so listeners learn that the state is now Inactive.
    emit stateChanged();
    emit dataChanged(DataChange::allRows());
}

DataState TDataSource::state() const { return m_dataSet ? m_dataSet->state() : DataState::Inactive; }

TDataSet *activeDataSet(const TDataSource *source)
{
    TDataSet *dataSet = source ? source->dataSet() : nullptr;
    return dataSet && dataSet->active() ? dataSet : nullptr;
}

} // namespace dravik
