#pragma once

#include <QByteArray>

namespace dravik {

// The byte strings the client library takes to describe an attachment or a
// transaction: a version byte, then items, each an item code optionally
// followed by a one-byte length and that many bytes of value.
class ParameterBlock {
public:
    explicit ParameterBlock(char version) : m_bytes(1, version) {}

    // An item without a value (transaction options).
    void add(char item);
    // An item with a text value; the value is passed as given. Values longer
    // than a length byte can say fail with a message naming `what` (never
    // the value: it may be a password).
    void add(char item, const QByteArray &value, const char *what);
    // An item with a four-byte little-endian number.
    void add(char item, int value);

    const QByteArray &bytes() const noexcept { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace dravik
