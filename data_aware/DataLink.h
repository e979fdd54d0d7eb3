#pragma once

#include "data_aware/TDataSource.h"

#include <QPointer>

namespace dravik {

// Binds a data-aware control to `next` in place of `current`: from then on
// `update` runs on every change of the data source's state, data and
// position, and once now.
template <typename Control>
void linkDataSource(QPointer<TDataSource> &current, TDataSource *next, Control *control, void (Control::*update)())
{
    if (next == current)
        return;
    if (current)
        QObject::disconnect(current, nullptr, control, nullptr);
    current = next;
    if (next) {
        QObject::connect(next, &TDataSource::stateChanged, control, update);
        QObject::connect(next, &TDataSource::dataChanged, control, update);
        QObject::connect(next, &TDataSource::recordMoved, control, update);
    }
    (control->*update)();
}

} // namespace dravik
