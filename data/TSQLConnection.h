#pragma once

#include "cache_storage/RowValues.h"
#include "cache_storage/TableData.h"
#include "data/ConnectionOptions.h"
#include "data/ParamList.h"
#include "data/QueryRow.h"
#include "data_aware/ServerWait.h"
#include "firebird_client/LoginParameters.h"
#include "platform/TcpLink.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;

namespace dravik {

class ConnectionSession;
class ConnectionWorker;
class SendScope;
class WorkerCall;

// A database connection component, and the one way to the server: every
// read, lookup and send of its components goes through it. Its parameters
// come from the section named after the connection in the connection
// settings file, read the first time it opens; the driver section of the
// driver settings file names the client library, which is loaded by that
// name when it opens. There is no login prompt (user name and password are
// parameters), and once open the connection stays open until it is closed
// or destroyed.
//
// Every call of the client library runs on a worker thread of the
// connection's own, so its attachment is only ever used from one thread;
// meanwhile the calling (GUI) thread runs a nested event loop, so the window
// keeps painting, and announces the wait as it begins and ends. A wait can
// be given up: the call in progress is aborted, and when even that does not
// end it within a second (a login has nothing to abort yet) it is left to
// finish on its own. Either way that attachment is lost. Failures throw
// DravikError on the calling thread; those the server reports are
// DatabaseError (ConnectionLost once the link is gone).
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
    // Reads the settings and starts the login on the worker without waiting
    // for it, so that open() later waits only for what is left of it. Needs
    // no application object yet.
    // Settings that allow no login are left for open() to report; a login
    // begun and never opened is left to end on its own. `firstRead`, when
    // given, is handed to the worker as readAll() reads it, to run as soon
    // as the login is done: the first readAll() of that text without
    // parameters waits for it instead, unless another call came first (a
    // read that failed is read again then, and reports as ever).
    void beginOpen(const QByteArray &firstRead = {});
    void close() noexcept;
    bool connected() const noexcept { return m_open; }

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

    // Sends changes: `statements` runs them in one SendScope, which is then
    // committed. It runs on the worker (capture what it uses by value).
    // When the link is lost (or the wait given up) after the commit was
    // asked for, it fails with CommitUnanswered: whether the changes landed
    // is for the caller to look up.
    void send(std::function<void(SendScope &)> statements);

    // A commit left unanswered may still land after the table was looked
    // at: its request can wait in the kernel of this machine to be sent
    // again once the link is back, or sit unread at a server that stopped.
    // Waits until nothing sent on an attachment lost or given up can still
    // reach the server (see TcpLink::settled), announcing it as a wait on the
    // server, which can be given up (DravikError or SilentAbort, as a call).
    // False when there was nothing to wait for.
    bool waitForLostLinks();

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

    // Aborts the call in progress; see the class.
    void giveUp(GiveUp how) override;

signals:
    // The connection is about to close: whatever holds what it read closes
    // now.
    void closing();

private:
    // Announces a wait on the server for as long as it lives; a wait within
    // a wait is part of it. A slot of the announcement must not use the
    // connection.
    class ServerWait {
    public:
        ServerWait(TSQLConnection &connection, Activity activity);
        ~ServerWait();

        ServerWait(const ServerWait &) = delete;
        ServerWait &operator=(const ServerWait &) = delete;

    private:
        TSQLConnection &m_connection;
    };

    // Runs `work` on the open session, on the worker, and waits for it.
    // When the connection was found lost it logs in again (with the
    // parameters read at open) and runs `work` once more, if `mayRunAgain`
    // says nothing of it can have taken effect.
    void call(
        const std::function<void(ConnectionSession &)> &work,
        const std::function<bool()> &mayRunAgain = [] { return true; });
    // One try of send(); `commitSent` tells whether it got as far as asking
    // for the commit.
    void sendOnce(const std::shared_ptr<std::atomic<bool>> &commitSent, std::function<void(SendScope &)> statements);
    // A login handed to the worker, and where it leaves the session.
    struct LoginUnderWay {
        std::shared_ptr<WorkerCall> call;
        std::shared_ptr<std::shared_ptr<ConnectionSession>> session;
    };
    // A read handed to the worker behind the login, and what it read.
    struct ReadUnderWay {
        QByteArray sql;
        std::shared_ptr<WorkerCall> call;
        std::shared_ptr<std::optional<TableData>> table;
    };

    // Takes the parameters, options and client library from the settings;
    // throws DravikError with what is missing.
    void readSettings();
    // Attaches anew with the parameters read at open.
    void logIn();
    LoginUnderWay startLogIn();
    ReadUnderWay startReadAfter(const LoginUnderWay &login, const QByteArray &sql);
    // Waits for the login under way and keeps its session.
    void finishLogIn();
    void leaveLoginUnderWay() noexcept;
    std::shared_ptr<WorkerCall> startOnWorker(std::function<void()> task);
    // Runs `task` on the worker and waits for it, announcing the wait as
    // `activity`; rethrows its failure here.
    void runOnWorker(Activity activity, std::function<void()> task);
    // The same for a call already handed to the worker.
    void waitForWorker(Activity activity, const std::shared_ptr<WorkerCall> &running);
    // Waits for `call` in a nested event loop; false when it was given up
    // and left behind.
    bool await(WorkerCall &call);
    // The attachment is gone: its session is let go on a worker left to
    // end on its own, so nothing here waits on a dead link.
    void dropLostSession() noexcept;
    // What a given-up call fails with.
    [[noreturn]] void throwGivenUp(GiveUp how);

    void loadParams(const QString &connectionsFile);

    QString m_connectionName;
    bool m_loadParamsOnConnect = false;
    bool m_paramsLoaded = false;
    ParamList m_params;
    ConnectionOptions m_options;
    LoginParameters m_login;
    QString m_vendorLib;
    bool m_open = false;
    std::unique_ptr<ConnectionWorker> m_worker;
    LoginUnderWay m_loginUnderWay;
    // The read begun behind the login, for the first readAll() of its text.
    ReadUnderWay m_firstRead;
    // Shared with the calls running on it; null while no attachment is
    // open.
    std::shared_ptr<ConnectionSession> m_session;
    int m_waits = 0;
    // The loop of the innermost call waited for, and how it was given up.
    QEventLoop *m_waitingLoop = nullptr;
    std::optional<GiveUp> m_givenUp;
    // The wait in progress is waitForLostLinks(), which has no call to abort.
    bool m_waitingForLinks = false;
    // The links of attachments lost or given up, until nothing sent on them
    // can still reach the server.
    QList<TcpLink> m_lostLinks;
};

} // namespace dravik
