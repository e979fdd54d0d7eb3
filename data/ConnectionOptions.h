#pragma once

#include "firebird_client/Transaction.h"

#include <QByteArray>
#include <QString>

namespace dravik {

class ParamList;

// The driver options a connection's parameters set, beyond the login itself.
struct ConnectionOptions {
    int dialect = 3;                 // "SQLDialect"
    QByteArray characterSet;         // "ServerCharSet"; empty: none
    TransactionOptions transactions; // "Interbase TransIsolation", "WaitOnLocks"
    bool commitRetain = false;       // "CommitRetain"
    int blobSize = -1;               // "BlobSize"; -1: no limit
    bool trimChar = false;           // "Trim Char": trim fixed-length values
    quint32 localeCode = 0;          // "LocaleCode", hexadecimal; 0: the default locale
    QString errorResourceFile;       // "ErrorResourceFile"

    // Reads the options from `params`; an absent or unreadable value keeps
    // the driver's default.
    static ConnectionOptions fromParams(const ParamList &params);
};

} // namespace dravik
