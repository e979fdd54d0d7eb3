#include "firebird_client/RowBuffer.h"

#include <cstring>

namespace dravik {

namespace {

// Text of a number, date, time or boolean fits easily; a blob's text may run
// to the longest string the client library passes in one value.
constexpr ISC_SHORT nonTextLength = 64;
constexpr ISC_SHORT blobLength = 32765;

// Asks for `column` as a variable-length string and returns the bytes its
// value takes: a two-byte length followed by the text.
size_t coerceToText(XSQLVAR &column)
{
    const int type = column.sqltype & ~1;
    if (type != SQL_TEXT && type != SQL_VARYING) {
        // Character set 0 (NONE): the server's text of a non-text value as is.
        column.sqlsubtype = 0;
        column.sqlscale = 0;
        column.sqllen = type == SQL_BLOB ? blobLength : nonTextLength;
    }
    // The odd type number asks for a null indicator, so every column has one.
    column.sqltype = SQL_VARYING | 1;
    return sizeof(ISC_USHORT) + static_cast<size_t>(column.sqllen);
}

} // namespace

RowBuffer::RowBuffer(SqlDescriptorArea columns)
    : m_columns(std::move(columns)), m_nullIndicators(static_cast<size_t>(m_columns.count()))
{
    std::vector<size_t> offsets;
    size_t length = 0;
    for (int i = 0; i < m_columns.count(); ++i) {
        offsets.push_back(length);
        m_fixedLength.push_back((m_columns[i].sqltype & ~1) == SQL_TEXT);
        // Keep each value's length word aligned.
        length += (coerceToText(m_columns[i]) + 1) & ~size_t(1);
    }
    m_data.resize(length);
    for (int i = 0; i < m_columns.count(); ++i) {
        m_columns[i].sqldata = m_data.data() + offsets[static_cast<size_t>(i)];
        m_columns[i].sqlind = &m_nullIndicators[static_cast<size_t>(i)];
    }
}

QByteArray RowBuffer::columnName(int column) const
{
    const XSQLVAR &described = m_columns[column];
    return QByteArray(described.aliasname, described.aliasname_length);
}

std::optional<QByteArray> RowBuffer::value(int column) const
{
    const XSQLVAR &described = m_columns[column];
    if (*described.sqlind < 0)
        return std::nullopt;
    ISC_USHORT length;
    std::memcpy(&length, described.sqldata, sizeof length);
    return QByteArray(described.sqldata + sizeof length, length);
}

} // namespace dravik
