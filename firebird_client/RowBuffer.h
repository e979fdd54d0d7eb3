#pragma once

#include "firebird_client/SqlDescriptorArea.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace dravik {

// Where a fetch puts one row. Every column is asked of the server as text
// (a variable-length string), whatever its type, so that each value reads as
// the exact bytes of its text: this program converts nothing, and text
// columns arrive in the bytes the server keeps (CHAR padding included). A blob
// reads as its contents; one longer than 32,765 bytes fails the fetch with the
// server's string truncation message.
class RowBuffer {
public:
    // Takes the described columns and points each at storage of its own.
    explicit RowBuffer(SqlDescriptorArea columns);

    RowBuffer(const RowBuffer &) = delete;
    RowBuffer &operator=(const RowBuffer &) = delete;

    // Handed to the fetch.
    XSQLDA *descriptor() noexcept { return m_columns.get(); }

    int columnCount() const noexcept { return m_columns.count(); }
    // The column's name in the statement (its alias where it has one).
    QByteArray columnName(int column) const;
    // The value of the row last fetched; nullopt for a null.
    std::optional<QByteArray> value(int column) const;
    // Whether the column is fixed-length text (CHAR), whose values come
    // padded with blanks.
    bool isFixedLength(int column) const { return m_fixedLength[static_cast<size_t>(column)]; }

private:
    SqlDescriptorArea m_columns;
    std::vector<char> m_data;
    std::vector<ISC_SHORT> m_nullIndicators;
    std::vector<bool> m_fixedLength;
};

} // namespace dravik
