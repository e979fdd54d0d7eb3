#pragma once

#include "cache_storage/RowValues.h"
#include "cache_storage/TableData.h"
#include "data/ConnectionOptions.h"
#include "data/ParamList.h"
#include "data/QueryRow.h"
#include "data/StatementCache.h"
#include "data_aware/ServerWait.h"

#include <QString>

#include <memory>

namespace dravik {

class Attachment;
class FirebirdClient;
class SendScope;
class Statement;
class Transaction;

// A database connection component, and the one way to the server: every
// read, lookup and send of its components goes through it. Its parameters
// come from the section named after the connection in the connection
// settings file, read the first time it opens; the driver section of the
// driver settings file names the client library, which is loaded by that
// name when it opens. There is no login prompt (user name and password are
// parameters), and once open the connection stays open until it is closed
// or destroyed.
//
// It owns everything that lives on its attachment: the prepared statements
// (kept by their text for the next time the same text runs, and freed before
// the attachment goes), the transaction of a send, the explicit transaction
// and the standing read transaction of lookups. Failures throw DravikError;
// those the server reports are DatabaseError (ConnectionLost once the link
// is gone). Every wait on the server is announced as it begins and ends:
// logging in, every read, lookup and send, however it ends.
class TSQLConnection : public ServerWaitSource {
    Q_OBJECT
public:
    explicit TSQLConnection(QObject *owner);
    ~TSQLConnection() override;

    void setConnectionName(const QString &name) { m_connectionName = name; }
    const QString &connectionName() const { return m_connectionName; }
    void setLoadParamsOnConnect(bool load) { m_loadParamsOnConnect = load; }

    ParamList &params() { return m_params; }
    const ParamList &params() const { return m_params; }
    // The driver options the parameters set; valid once connected.
    const ConnectionOptions &options() const { return m_options; }

    // Opens the connection (nothing when it is open); throws DravikError
    // with the settings' or the server's message.
    void open();
    void close() noexcept;
    bool connected() const noexcept { return m_attachment != nullptr; }

    // Runs the query `sql` with one value for each parameter in a short
    // read-only snapshot transaction of its own, so the whole result is the
    // database as it stood when the read began, and returns the columns as
    // the server names them and every row in the order the query gives.
    // The statement is freed after the read: a statement kept prepared holds
    // its table in use, and the server would refuse to drop or alter it.
    TableData readAll(const QByteArray &sql, const RowValues &parameters = {});
    // Runs the query `sql` with one value for each parameter in the
    // standing read transaction and returns its first row. The statement
    // stays prepared for the next lookup of the same text.
    QueryRow readFirst(const QByteArray &sql, const RowValues &parameters);

    // Begins a send of changes: see SendScope.
    SendScope beginSend();

    // Starts the connection's one explicit transaction, read-write, with the
    // isolation and lock waiting of options(). Throws when one is active.
    void startTransaction();
    // Commits the explicit transaction and ends it (also when "CommitRetain"
    // makes it a retaining commit), so nothing counts it as active any more.
    // A commit that fails leaves it active, for the caller to roll back.
    void commit();
    // Undoes the explicit transaction and ends it; it counts as ended even
    // when the server could not be told.
    void rollback();
    // An explicitly started transaction is unfinished. Reads and sends of
    // their own never count.
    bool inTransaction() const noexcept;

    // Every wait blocks this thread, the one thread that could ask to give
    // up: no wait is ever in progress when this is called, so it does
    // nothing.
    void giveUp(GiveUp how) override;

signals:
    // The connection is about to close: whatever holds what it read closes
    // now.
    void closing();

private:
    friend class SendScope;

    // Announces a wait on the server for as long as it lives; a wait within
    // a wait is part of it. A slot of the announcement must not use the
    // connection.
    class ServerWait {
    public:
        explicit ServerWait(TSQLConnection &connection, Activity activity = Activity::Working);
        ~ServerWait();

        ServerWait(const ServerWait &) = delete;
        ServerWait &operator=(const ServerWait &) = delete;

    private:
        TSQLConnection &m_connection;
    };

    // The open attachment; throws DravikError when not connected.
    Attachment &attachment() const;
    // The statement for `sql`, prepared in `transaction` the first time.
    Statement &prepared(const QByteArray &sql, Transaction &transaction);
    // A transaction for writing, with the isolation and lock waiting of
    // options().
    std::unique_ptr<Transaction> startWriting();
    // Commits `transaction` as options() say and ends it.
    void commitAndEnd(std::unique_ptr<Transaction> &transaction);
    // The connection's standing transaction for lookups, read-committed and
    // read-only: started when first asked for and kept until the connection
    // closes, so a lookup costs no start and end of a transaction of its
    // own. The server starts such a transaction as already committed, so
    // holding it open holds back neither garbage collection nor anyone's
    // commit.
    Transaction &readTransaction();
    // Puts the current row of `statement` into `row`, trimmed as
    // "Trim Char" says.
    void readRow(const Statement &statement, const QList<bool> &trimmed, RowValues &row) const;
    // Which columns of `statement` a read trims.
    QList<bool> trimmedColumns(const Statement &statement) const;

    void loadParams(const QString &connectionsFile);

    QString m_connectionName;
    bool m_loadParamsOnConnect = false;
    bool m_paramsLoaded = false;
    ParamList m_params;
    ConnectionOptions m_options;
    std::shared_ptr<FirebirdClient> m_client;
    std::unique_ptr<Attachment> m_attachment;
    // Declared after the attachment: an unfinished transaction rolls back
    // before the connection detaches.
    std::unique_ptr<Transaction> m_readTransaction;
    std::unique_ptr<Transaction> m_transaction;
    // Declared last: the statements go before their transactions and their
    // attachment.
    StatementCache m_statements;
    int m_waits = 0;
};

} // namespace dravik
