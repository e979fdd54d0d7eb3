#pragma once

#include <QByteArrayList>

namespace dravik {

class TSQLConnection;

// The names of the table INV_WORD's own rules that keep each track once in
// its period: every unique index, and the primary key or unique constraint
// of one, whose columns are exactly YY, MM and INV_WORD, in any order. A
// refusal names the index (a unique index) or the constraint (a key), so
// both names of a key are given. Read from the server's system tables.
QByteArrayList sameTrackKeys(TSQLConnection &connection);

} // namespace dravik
