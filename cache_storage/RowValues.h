#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace dravik {

// A column's value as the server sent it: its exact bytes, or null.
using FieldValue = std::optional<QByteArray>;
// A row's values, in the order of its columns.
using RowValues = QList<FieldValue>;

// One pending change of a cache's row: the values as read beside the new
// ones. An inserted row has no values as read; a deleted one no new values.
struct RowChange {
    enum class Kind { Inserted, Modified, Deleted };
    Kind kind;
    RowValues original;
    RowValues current;
};

} // namespace dravik
