#pragma once

#include "firebird_client/LoginParameters.h"
#include "platform/TcpLink.h"

#include <QByteArray>

#include <ibase.h>

#include <memory>
#include <optional>

namespace dravik {

class FirebirdClient;

// One open connection to a database: attached on construction, detached on
// destruction. Transactions and statements made on it must die before it
// does (declare them after it).
class Attachment {
public:
    // Logs in; a refused login fails with the server's message text.
    Attachment(std::shared_ptr<FirebirdClient> client, const LoginParameters &login);
    // Detaches; a failure (the connection already gone) is swallowed.
    ~Attachment();

    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    const FirebirdClient &client() const noexcept { return *m_client; }
    // The handle the client library's calls take; stable for the object's life.
    isc_db_handle *handle() noexcept { return &m_handle; }
    int dialect() const noexcept { return m_dialect; }
    // The character set the attachment asked for; empty for none.
    const QByteArray &characterSet() const noexcept { return m_characterSet; }
    // Asks the server about the attachment (one round trip); throws the
    // DatabaseError it fails with, naming `statement` (ConnectionLost once
    // the connection is gone).
    void checkAnswering(const QByteArray &statement) const;
    // Ends the call another thread is making on this attachment at once,
    // and with it the attachment: that call fails as the link being lost,
    // and so does every later one. The one call safe from another thread.
    void abortCall() noexcept;
    // The TCP connection to a server the login made; none for a database
    // of the embedded engine.
    const std::optional<TcpLink> &link() const noexcept { return m_link; }

private:
    std::shared_ptr<FirebirdClient> m_client;
    isc_db_handle m_handle = 0;
    int m_dialect;
    QByteArray m_characterSet;
    std::optional<TcpLink> m_link;
};

} // namespace dravik
