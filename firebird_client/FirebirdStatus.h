#pragma once

#include <QString>

#include <ibase.h>

namespace dravik {

class FirebirdClient;

// The status vector one client call fills in, and the server's message text
// it carries. Make one per call (or per short sequence of calls that stops at
// the first failure).
class FirebirdStatus {
public:
    explicit FirebirdStatus(const FirebirdClient &client) : m_client(client) {}

    FirebirdStatus(const FirebirdStatus &) = delete;
    FirebirdStatus &operator=(const FirebirdStatus &) = delete;

    // Handed to the client call.
    ISC_STATUS *vector() noexcept { return m_vector; }

    bool failed() const noexcept { return m_vector[0] == 1 && m_vector[1] != 0; }
    // Every message line of the vector as the client library words it,
    // joined by "\n". Read as UTF-8: the messages themselves are ASCII, the
    // names and values they quote are in the connection's character set.
    QString message() const;
    // Throws a DravikError with message() when the last call failed.
    void check() const;

private:
    const FirebirdClient &m_client;
    ISC_STATUS_ARRAY m_vector = {};
};

} // namespace dravik
