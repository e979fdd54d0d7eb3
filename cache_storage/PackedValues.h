#pragma once

#include "cache_storage/RowValues.h"

#include <QtGlobal>

namespace dravik {

// A row's values as one run of bytes: each value is a header, then its
// bytes. The header is 0 for a null, else the value's length plus one, seven
// bits a byte, the lowest first, a set top bit saying that a byte follows.
// A value of up to 126 bytes thus costs one byte more than its bytes, and a
// null one byte.
namespace packed {

// How many bytes `values` take packed.
qsizetype sizeOf(const RowValues &values);
// Writes `values` packed to `out`, which has room for sizeOf(values) bytes.
void write(const RowValues &values, char *out);
// The value in `column` of the row packed at `row`.
FieldValue valueAt(const char *row, int column);
// The first `count` values of the row packed at `row`.
RowValues valuesAt(const char *row, int count);
// How many bytes the first `count` values of the row packed at `row` take.
qsizetype sizeAt(const char *row, int count);

} // namespace packed

} // namespace dravik
