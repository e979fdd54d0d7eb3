#pragma once

#include "data_aware/TDataSet.h"

#include "data_aware/DataChange.h"
#include "data_aware/DataState.h"

#include <QObject>
#include <QPointer>

namespace dravik {

// Links data-aware controls to one dataset and relays its notifications, so
// a control can be bound before, or without, a dataset.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject *owner);

    TDataSet *dataSet() const { return m_dataSet; }
    void setDataSet(TDataSet *dataSet);
    // The dataset's state; Inactive without a dataset.
    DataState state() const;
    // Asks the controls bound here to put what they still hold for the
    // current record (a grid cell's typed text) into the dataset. Whatever
    // saves or leaves the record from outside those controls calls it first.
    void updateRecord() { emit updateRecordRequested(); }

signals:
    // OnStateChange: the dataset's data state changed, or another dataset
    // was bound.
    void stateChanged();
    // The bound dataset's rows changed as `change` says; every row when
    // another dataset was bound.
    void dataChanged(const dravik::DataChange &change);
    void recordMoved();
    void updateRecordRequested();

private:
    QPointer<TDataSet> m_dataSet;
};

// The dataset bound to `source` while it is open; null without a source or
// a dataset, or while the dataset is closed. What a data-aware control acts
// on.
TDataSet *activeDataSet(const TDataSource *source);

} // namespace dravik
