#pragma once

#include <QByteArray>

namespace dravik {

// What an attachment logs in with. Texts are bytes as the client library
// takes them; an empty role or character set asks for none.
struct LoginParameters {
    // Server address, a colon, and the database path on the server
    // ("host/port:path" names a port); a plain path opens the database
    // file in this process without a server.
    QByteArray database;
    QByteArray user;
    QByteArray password;
    QByteArray role;
    QByteArray characterSet;
    int dialect = 3;
};

} // namespace dravik
