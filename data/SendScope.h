#pragma once

#include "cache_storage/RowValues.h"
#include "data/TSQLConnection.h"

#include <QByteArray>

#include <memory>

namespace dravik {

class Statement;
class Transaction;

// One send of changes, asked of a connection with beginSend(): every
// statement of it runs in one transaction, and what it writes takes effect
// all together or not at all. With no explicit transaction active the send
// has a transaction of its own, committed by commit(). Within the explicit
// one (its owner commits it) the send marks a savepoint, so that a failed
// send still undoes its own statements and nothing else. Unless commit()
// succeeded, the scope undoes the send when it ends, whatever ended it; the
// connection counts as waiting on the server for as long as the scope
// lives. The connection stays open while a send lasts.
class SendScope {
public:
    ~SendScope();

    SendScope(const SendScope &) = delete;
    SendScope &operator=(const SendScope &) = delete;

    // Runs `sql` with one value for each parameter; throws DatabaseError
    // with the server's message.
    void execute(const QByteArray &sql, const RowValues &parameters);
    // The same, and returns the number of rows the statement inserted,
    // updated or deleted: one more question to the server.
    qint64 executeCountingRows(const QByteArray &sql, const RowValues &parameters);
    // Runs `sql`, a statement that gives back one row (an insert with
    // RETURNING), and returns that row, read as a read of the connection
    // reads its rows. The row comes with the execution: no more questions.
    RowValues executeReturningRow(const QByteArray &sql, const RowValues &parameters);
    // Makes the send permanent: commits its own transaction, or lets go of
    // its savepoint in the explicit one.
    void commit();

private:
    friend class TSQLConnection;
    explicit SendScope(TSQLConnection &connection);

    Statement &run(const QByteArray &sql, const RowValues &parameters);

    // First, so that the wait is announced over until the undo is done.
    const TSQLConnection::ServerWait m_wait;
    TSQLConnection &m_connection;
    // The send's own transaction; none within an explicit transaction.
    std::unique_ptr<Transaction> m_own;
    Transaction *m_transaction = nullptr;
    bool m_done = false;
};

} // namespace dravik
