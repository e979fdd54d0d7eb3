#pragma once

#include <QByteArray>

namespace dravik {

// The name of the table a query selects from, as the server keeps it: the
// first name after a FROM of the query itself (not of a subquery, a string
// or a comment); a plain name upper-cased as the server does, a quoted one
// exactly as written. Throws DravikError when the text names no table.
QByteArray selectedTable(const QByteArray &selectText);

} // namespace dravik
