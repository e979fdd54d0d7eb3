#pragma once

#include "cache_storage/RowValues.h"

#include <QByteArray>

#include <memory>

namespace dravik {

class ConnectionSession;
class Statement;
class Transaction;

// One send of changes, handed to the statements of TSQLConnection::send:
// every statement of it runs in one transaction, and what it writes takes
// effect all together or not at all. With no explicit transaction active the
// send has a transaction of its own, committed at the end. Within the
// explicit one (its owner commits it) the send marks a savepoint, so that a
// failed send still undoes its own statements and nothing else. Unless the
// commit succeeded, the scope undoes the send when it ends, whatever ended
// it. It runs on the connection's worker, all of it in one call.
class SendScope {
public:
    ~SendScope();

    SendScope(const SendScope &) = delete;
    SendScope &operator=(const SendScope &) = delete;

    // Runs `sql` with one value for each parameter; throws DatabaseError
    // with the server's message.
    void execute(const QByteArray &sql, const RowValues &parameters);
    // Runs `sql`, a change that gives back one row (RETURNING), compiled
    // anew against the table as it stands now, so the triggers,
    // constraints and defaults it has at this moment apply however long
    // the connection has been open; returns that row, read as a read of
    // the connection reads its rows. Compiling and running are one request
    // to the server, and the row comes with it; only the first run of a
    // text asks once more, for the shape of its parameters and columns.
    RowValues executeCompiledAnew(const QByteArray &sql, const RowValues &parameters);

private:
    friend class TSQLConnection;
    explicit SendScope(ConnectionSession &session);

    // Makes the send permanent: commits its own transaction, or lets go of
    // its savepoint in the explicit one.
    void commit();
    // The send has a transaction of its own, which commit() commits.
    bool commitsItself() const noexcept { return m_own != nullptr; }

    Statement &run(const QByteArray &sql, const RowValues &parameters);
    bool inExplicitTransaction() const noexcept;

    ConnectionSession &m_session;
    // The send's own transaction; none within an explicit transaction.
    std::unique_ptr<Transaction> m_own;
    Transaction *m_transaction = nullptr;
    bool m_done = false;
};

} // namespace dravik
