#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <ibase.h>

#include <optional>

namespace dravik {

class Attachment;
class FirebirdClient;

// The status vector one client call fills in, and the error it tells of.
// Make one per call (or per short sequence of calls that stops at the first
// failure).
class FirebirdStatus {
public:
    // A call outside any attachment.
    explicit FirebirdStatus(const FirebirdClient &client) : m_client(client) {}
    // A call on `attachment`, whose character set its messages are in.
    explicit FirebirdStatus(const Attachment &attachment);

    FirebirdStatus(const FirebirdStatus &) = delete;
    FirebirdStatus &operator=(const FirebirdStatus &) = delete;

    // Handed to the client call.
    ISC_STATUS *vector() noexcept { return m_vector; }

    bool failed() const noexcept { return m_vector[0] == 1 && m_vector[1] != 0; }
    // Every message line of the vector as the client library words it,
    // joined by "\n". The messages themselves are ASCII; the names, values
    // and exception texts they quote are in the attachment's character
    // set. With none named, the server passes on the text as it keeps it:
    // metadata in UTF-8, a value in whatever its writer used, so bytes
    // that are no UTF-8 are read as this system's code page 950.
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
    // The converter name of the attachment's character set; empty for none.
    QByteArray m_converterName;
    ISC_STATUS_ARRAY m_vector = {};
};

} // namespace dravik
