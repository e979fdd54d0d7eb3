#include "invoice_track/SameTrackKeys.h"

#include "data/TSQLConnection.h"

namespace dravik {

QByteArrayList sameTrackKeys(TSQLConnection &connection)
{
    // An index on an expression has no segments, so it is never one of them.
    const TableData keys = connection.readAll(
        "select trim(i.RDB$INDEX_NAME), trim(c.RDB$CONSTRAINT_NAME)"
        " from RDB$INDICES i left join RDB$RELATION_CONSTRAINTS c on c.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
        " where i.RDB$RELATION_NAME = 'INV_WORD' and i.RDB$UNIQUE_FLAG = 1"
        " and (select count(*) from RDB$INDEX_SEGMENTS s where s.RDB$INDEX_NAME = i.RDB$INDEX_NAME) = 3"
        " and (select count(*) from RDB$INDEX_SEGMENTS s where s.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
        " and s.RDB$FIELD_NAME in ('YY', 'MM', 'INV_WORD')) = 3");
    QByteArrayList names;
    for (int row = 0; row < keys.rows.size(); ++row) {
        for (const FieldValue &name : keys.rows.values(row)) {
            if (name && !name->isEmpty())
                names << *name;
        }
    }
    return names;
}

} // namespace dravik
