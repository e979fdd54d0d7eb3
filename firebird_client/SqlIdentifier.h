#pragma once

#include <QByteArray>

namespace dravik {

// How a table or column name, as the server keeps it, is written into
// statement text: as it is when it is a plain upper-case identifier (which
// also reads right in dialect 1, where double quotes make a string), in
// double quotes otherwise (lower case, blanks, other characters), with a
// double quote inside doubled.
QByteArray sqlIdentifier(const QByteArray &name);

} // namespace dravik
