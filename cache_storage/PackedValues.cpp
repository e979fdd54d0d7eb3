/*
 * Packs a row of nullable values into one run of bytes and reads it back. Packing takes two passes
 * over the same values: sizeOf measures, then write fills that many bytes. Reading moves a pointer
 * from header to header, so reaching a column means stepping over those before it. The bytes hold
 * no column count or end mark, so the caller must keep columns and counts within the row's width.
 */
#include "cache_storage/PackedValues.h"

#include <algorithm>

namespace dravik::packed {

namespace {

constexpr quint8 moreFollows = 0x80;
constexpr int bitsPerByte = 7;

quint64 headerOf(const FieldValue &value) { return value ? static_cast<quint64>(value->size()) + 1 : 0; }

// Must agree with what writeHeader emits: a header of 127 takes one byte, 128 takes two.
qsizetype headerSize(quint64 header)
{
    qsizetype size = 1;
    while (header >>= bitsPerByte)
        ++size;
    return size;
}

char *writeHeader(quint64 header, char *out)
{
    // A value of 299 bytes has header 300: the loop writes 0xAC (the low seven bits, 0x2C, with
    // the top bit set), and the remaining 2 goes out as the last byte.
    while (header >= moreFollows) {
        *out++ = static_cast<char>(static_cast<quint8>(header) | moreFollows);
        header >>= bitsPerByte;
    }
    *out++ = static_cast<char>(header);
    return out;
}

// Reads the header at `at`, leaving `at` on the value's bytes.
quint64 readHeader(const char *&at)
{
    quint64 header = 0;
    int shift = 0;
    quint8 byte;
    do {
        byte = static_cast<quint8>(*at++);
        // Widened before the shift, since the masked byte is an int and too narrow for the shifts
        // of a long header.
        header |= static_cast<quint64>(byte & ~moreFollows) << shift;
        shift += bitsPerByte;
    } while (byte & moreFollows);
    return header;
}

// Reads the value at `at`, leaving `at` on the next one.
FieldValue readValue(const char *&at)
{
    const quint64 header = readHeader(at);
    if (header == 0)
        return std::nullopt;
    const auto length = static_cast<qsizetype>(header - 1);
    // Copies the bytes, so the value does not depend on the packed row staying alive.
    QByteArray value(at, length);
    at += length;
    return value;
}

void skipValue(const char *&at)
{
    const quint64 header = readHeader(at);
    if (header != 0)
        at += static_cast<qsizetype>(header - 1);
}

} // namespace

qsizetype sizeOf(const RowValues &values)
{
    qsizetype size = 0;
    for (const FieldValue &value : values) {
        const quint64 header = headerOf(value);
        size += headerSize(header) + (value ? value->size() : 0);
    }
    return size;
}

void write(const RowValues &values, char *out)
{
    for (const FieldValue &value : values) {
        out = writeHeader(headerOf(value), out);
        // A null and an empty value both end at their header, 0 and 1, which is what keeps them
        // apart when read back.
        if (value && !value->isEmpty()) {
            std::copy(value->cbegin(), value->cend(), out);
            out += value->size();
        }
    }
}

FieldValue valueAt(const char *row, int column)
{
    for (int skipped = 0; skipped < column; ++skipped)
        skipValue(row);
    return readValue(row);
}

RowValues valuesAt(const char *row, int count)
{
    RowValues values;
    values.reserve(count);
    for (int column = 0; column < count; ++column)
        values.append(readValue(row));
    return values;
}

qsizetype sizeAt(const char *row, int count)
{
    const char *at = row;
    for (int column = 0; column < count; ++column)
        skipValue(at);
    return at - row;
}

} // namespace dravik::packed
