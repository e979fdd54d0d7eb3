#pragma once

#include "cache_storage/RowValues.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace dravik {

// The one statement that writes a cache's change of a row back to its table:
// an insert of the columns that have a value; an update of the changed
// columns; a delete. An update or a delete is restricted to the row whose
// every column still holds the value it had when read (a null as read
// matched as null), so a row someone else changed or deleted since is not
// found. Each gives back one row: an insert and an update every column as
// the table stored it (defaults and triggers applied); an update and a
// delete then a last column, `foundColumn`, which is null when no row was
// found (the server refuses one that finds several). Values are
// parameters, never statement text.
struct ChangeStatement {
    QByteArray sql;
    QList<FieldValue> parameters;
    // Whether the row given back ends with the found column.
    bool foundColumn = false;

    // The statement for `change` to `table` with `columnNames` (names as the
    // server keeps them, in the order of the row's values); nullopt for a
    // modified row whose values are those read, which has nothing to send.
    static std::optional<ChangeStatement> forChange(const QByteArray &table, const QList<QByteArray> &columnNames,
                                                    const RowChange &change);
    // A lookup of every column of the first row of `table` that holds
    // `values` in every column (null for null; the blanks that pad a CHAR
    // value compare as nothing, as the server compares them).
    static ChangeStatement rowHolding(const QByteArray &table, const QList<QByteArray> &columnNames,
                                      const RowValues &values);
};

} // namespace dravik
