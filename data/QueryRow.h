#pragma once

#include "cache_storage/RowValues.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace dravik {

// What a lookup found: the query's column names and its first row, if it
// returned any.
struct QueryRow {
    QList<QByteArray> columnNames;
    std::optional<RowValues> values;

    // The first column whose name matches `name`, ignoring the case of ASCII
    // letters; -1 if none.
    int columnIndex(const QByteArray &name) const
    {
        for (qsizetype column = 0; column < columnNames.size(); ++column) {
            if (columnNames[column].compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(column);
        }
        return -1;
    }
};

} // namespace dravik
