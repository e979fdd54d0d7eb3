#pragma once

#include "data_aware/TDataSet.h"

namespace dravik {

// Ends the edit or insertion of the current record before a control starts
// another one: a changed record is saved (which may throw, leaving it as it
// was), an untouched one is abandoned.
inline void finishRecord(TDataSet &dataSet)
{
    if (!dataSet.editing())
        return;
    if (dataSet.modified())
        dataSet.post();
    else
        dataSet.cancel();
}

} // namespace dravik
