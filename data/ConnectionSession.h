#pragma once

#include "cache_storage/RowValues.h"
#include "cache_storage/TableData.h"
#include "data/ConnectionOptions.h"
#include "data/QueryRow.h"
#include "data/StatementCache.h"
#include "firebird_client/LoginParameters.h"

#include <QByteArray>
#include <QList>

#include <memory>

namespace dravik {

class Attachment;
class FirebirdClient;
class Statement;
class Transaction;

// Everything that lives on one attachment of a connection: the attachment,
// the prepared statements (kept by their text for the next time the same
// text runs), the explicit transaction and the standing read transaction of
// lookups. Only the connection's worker calls it; the calls it makes are
// the client library's, so a session lost with its link is let go on the
// worker too.
class ConnectionSession {
public:
    // Logs in.
    ConnectionSession(std::shared_ptr<FirebirdClient> client, const LoginParameters &login,
                      const ConnectionOptions &options);
    // The statements go first, then the transactions (an unfinished one
    // rolls back), then the attachment.
    ~ConnectionSession();

    ConnectionSession(const ConnectionSession &) = delete;
    ConnectionSession &operator=(const ConnectionSession &) = delete;

    Attachment &attachment() { return *m_attachment; }
    const ConnectionOptions &options() const { return m_options; }

    // See TSQLConnection::readAll and readFirst.
    TableData readAll(const QByteArray &sql, const RowValues &parameters);
    QueryRow readFirst(const QByteArray &sql, const RowValues &parameters);

    // The statement for `sql`, prepared in `transaction` the first time.
    Statement &prepared(const QByteArray &sql, Transaction &transaction);
    // A transaction for writing, with the isolation and lock waiting of
    // options().
    std::unique_ptr<Transaction> startWriting();
    // Commits `transaction` as options() say and ends it.
    void commitAndEnd(std::unique_ptr<Transaction> &transaction);

    // Puts the current row of `statement` into `row`, trimmed as
    // "Trim Char" says.
    void readRow(const Statement &statement, const QList<bool> &trimmed, RowValues &row) const;
    // Which columns of `statement` a read trims.
    QList<bool> trimmedColumns(const Statement &statement) const;
    // The explicit transaction; null when none was started or it ended.
    std::unique_ptr<Transaction> &explicitTransaction() { return m_transaction; }

private:
    // The standing transaction for lookups, read-committed and read-only:
    // started when first asked for and kept until the session ends, so a
    // lookup costs no start and end of a transaction of its own. The server
    // starts such a transaction as already committed, so holding it open
    // holds back neither garbage collection nor anyone's commit.
    Transaction &readTransaction();

    std::shared_ptr<FirebirdClient> m_client;
    ConnectionOptions m_options;
    std::unique_ptr<Attachment> m_attachment;
    std::unique_ptr<Transaction> m_readTransaction;
    std::unique_ptr<Transaction> m_transaction;
    StatementCache m_statements;
};

} // namespace dravik
