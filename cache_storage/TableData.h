#pragma once

#include "cache_storage/PackedRows.h"

#include <QByteArray>
#include <QList>

namespace dravik {

// A table as read: its column names and its rows, in the order given.
struct TableData {
    QList<QByteArray> columnNames;
    PackedRows rows;
};

} // namespace dravik
