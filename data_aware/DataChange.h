#pragma once

namespace dravik {

// What a dataset's change of data touched, counted in rows as its controls
// count them (a record being inserted included), so a control redraws what
// changed and no more.
struct DataChange {
    enum class Kind {
        // Any row may differ, and their number: opened, closed, read again,
        // or changes taken back.
        AllRows,
        // The values of `row` changed; no row came or went.
        Row,
        // A row came in at `row`; the rows from there on moved down by one.
        RowInserted,
        // The row at `row` went; the rows after it moved up by one.
        RowRemoved,
    };

    static DataChange allRows() { return {Kind::AllRows, -1}; }
    static DataChange row(int at) { return {Kind::Row, at}; }
    static DataChange rowInserted(int at) { return {Kind::RowInserted, at}; }
    static DataChange rowRemoved(int at) { return {Kind::RowRemoved, at}; }

    Kind kind = Kind::AllRows;
    int at = -1;
};

} // namespace dravik
