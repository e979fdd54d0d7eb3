#pragma once

#include "cache_storage/RowValues.h"
#include "cache_storage/TableData.h"

#include <QByteArray>
#include <QList>

namespace dravik::testing {

// A table as a source without a database keeps it, its rows as lists that a
// test changes freely.
struct TableRows {
    QList<QByteArray> columnNames;
    QList<RowValues> rows;
};

// The table as a source hands it out: its rows packed.
inline TableData packed(const TableRows &table)
{
    TableData data{table.columnNames, PackedRows(static_cast<int>(table.columnNames.size()))};
    for (const RowValues &row : table.rows)
        data.rows.append(row);
    return data;
}

} // namespace dravik::testing
