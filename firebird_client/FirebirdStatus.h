#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <ibase.h>

#include <optional>

namespace dravik {

class FirebirdClient;

// The status vector one client call fills in, and the error it tells of.
// Make one per call (or per short sequence of calls that stops at the first
// failure).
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
    // The error codes of the vector, in its order; its warnings not.
    QList<qint64> errorCodes() const;
    // When the vector tells of a row refused because a unique index (or a
    // unique or primary key) holds its key already: the name of that index
    // or key, as the server gives it.
    std::optional<QByteArray> duplicateKeyName() const;
    // The SQLSTATE the client library gives the vector.
    QByteArray sqlState() const;

    // When the last call failed, throws a DatabaseError with message(), its
    // codes and SQLSTATE and `statement` (the text of the statement the
    // call was about; empty for none); a ConnectionLost when the codes tell
    // that the link to the server is gone; a DuplicateKey when they tell of
    // a key that stands already.
    void check(const QByteArray &statement = {}) const;

private:
    const FirebirdClient &m_client;
    ISC_STATUS_ARRAY m_vector = {};
};

} // namespace dravik
