#include "data/TSQLConnection.h"

#include "data/ConnectionSession.h"
#include "data/ConnectionWorker.h"
#include "data/SendScope.h"
#include "data/SettingsFiles.h"
#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/LoginParameters.h"
#include "firebird_client/Transaction.h"
#include "ini/IniDocument.h"
#include "platform/HostProgram.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <atomic>

namespace dravik {

namespace {

// How long a given-up call has to end once aborted, and a closing
// connection to let go of its attachment, before they are left behind.
constexpr int leftBehindAfterMs = 1000;
// How often a wait for lost links looks at them again.
constexpr int linkPollMs = 50;

IniDocument readSettingsFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return IniDocument::parse(file.readAll());
}

LoginParameters loginParameters(const ParamList &params, const ConnectionOptions &options)
{
    LoginParameters login;
    login.database = params.value(QStringLiteral("Database")).toUtf8();
    login.user = params.value(QStringLiteral("User_Name")).toUtf8();
    login.password = params.value(QStringLiteral("Password")).toUtf8();
    login.role = params.value(QStringLiteral("RoleName")).trimmed().toUtf8();
    login.characterSet = options.characterSet;
    login.dialect = options.dialect;
    return login;
}

} // namespace

TSQLConnection::ServerWait::ServerWait(TSQLConnection &connection, Activity activity) : m_connection(connection)
{
    if (m_connection.m_waits++ == 0)
        emit m_connection.waitStarted(activity);
}

TSQLConnection::ServerWait::~ServerWait()
{
    if (--m_connection.m_waits == 0)
        emit m_connection.waitFinished();
}

TSQLConnection::TSQLConnection(QObject *owner) : ServerWaitSource(owner) {}

TSQLConnection::~TSQLConnection()
{
    close();
    leaveLoginUnderWay();
}

void TSQLConnection::beginOpen(const QByteArray &firstRead)
{
    if (connected() || m_loginUnderWay.call)
        return;
    // A new thread takes a while to first run on another core, longer than
    // reading the settings takes: it is started first.
    if (!m_worker)
        m_worker = std::make_unique<ConnectionWorker>();
    try {
        readSettings();
    } catch (const DravikError &) {
        // open() reads them again and reports what is wrong.
        return;
    }
    m_loginUnderWay = startLogIn();
    if (!firstRead.isEmpty())
        m_firstRead = startReadAfter(m_loginUnderWay, firstRead);
}

void TSQLConnection::open()
{
    if (connected())
        return;
    if (!m_loginUnderWay.call) {
        readSettings();
        m_loginUnderWay = startLogIn();
    }
    try {
        finishLogIn();
    } catch (...) {
        m_firstRead = {};
        throw;
    }
    m_open = true;
}

void TSQLConnection::readSettings()
{
    const SettingsFiles files = SettingsFiles::locate(hostProgramDirectory());
    if (m_loadParamsOnConnect && !m_paramsLoaded)
        loadParams(files.connections);

    const QString driverName = m_params.value(QStringLiteral("DriverName")).trimmed();
    if (driverName.isEmpty())
        throw DravikError(QStringLiteral("Missing DriverName property"));
    // A missing file or section leaves the names empty. The driver is part
    // of this library, so its library name is only checked and its entry
    // function ("GetDriverFunc") is not looked for; the client library it
    // drives is loaded by the name the driver settings give.
    const IniDocument drivers = readSettingsFile(files.drivers);
    const QString libraryName = drivers.value(driverName, QStringLiteral("LibraryName")).trimmed();
    const QString vendorLib = drivers.value(driverName, QStringLiteral("VendorLib")).trimmed();
    if (libraryName.isEmpty() || vendorLib.isEmpty())
        throw DravikError(QStringLiteral("DLL/Shared Library Name not Set"));
    if (m_params.value(QStringLiteral("Database")).isEmpty())
        throw DravikError(QStringLiteral("Missing Database property"));

    m_options = ConnectionOptions::fromParams(m_params);
    m_login = loginParameters(m_params, m_options);
    m_vendorLib = vendorLib;
}

void TSQLConnection::logIn()
{
    m_loginUnderWay = startLogIn();
    finishLogIn();
}

TSQLConnection::LoginUnderWay TSQLConnection::startLogIn()
{
    // The login's result is the call's own until it is taken: a login left
    // behind lets go of what it made on the worker.
    auto opened = std::make_shared<std::shared_ptr<ConnectionSession>>();
    return {startOnWorker([opened, vendorLib = m_vendorLib, login = m_login, options = m_options] {
                *opened = std::make_shared<ConnectionSession>(FirebirdClient::load(vendorLib), login, options);
            }),
            opened};
}

TSQLConnection::ReadUnderWay TSQLConnection::startReadAfter(const LoginUnderWay &login, const QByteArray &sql)
{
    // The worker runs it once the login has run; the session is only read
    // here, as the waiting thread takes a copy of it.
    auto table = std::make_shared<std::optional<TableData>>();
    return {sql, startOnWorker([opened = login.session, table, sql] {
                const std::shared_ptr<ConnectionSession> session = *opened;
                if (!session)
                    return;
                try {
                    *table = session->readAll(sql, {});
                } catch (const DravikError &) {
                    // Read again when asked for, which reports it.
                }
            }),
            table};
}

void TSQLConnection::finishLogIn()
{
    const LoginUnderWay login = std::exchange(m_loginUnderWay, {});
    waitForWorker(Activity::Connecting, login.call);
    // A copy: a read behind the login may be reading it on the worker.
    m_session = *login.session;
}

void TSQLConnection::leaveLoginUnderWay() noexcept
{
    if (!m_loginUnderWay.call)
        return;
    // Begun and never waited for: what it makes is let go on the worker,
    // which is left to end on its own, so nothing here waits on the server.
    m_worker->start([session = std::move(m_loginUnderWay.session)]() mutable { session.reset(); });
    m_loginUnderWay = {};
    m_worker->abandon();
    m_worker.reset();
}

void TSQLConnection::loadParams(const QString &connectionsFile)
{
    if (m_connectionName.isEmpty())
        throw DravikError(QStringLiteral("Connection name missing"));
    if (!QFileInfo(connectionsFile).isFile())
        throw DravikError(QStringLiteral("Driver/Connection Registry File '%1' not found").arg(connectionsFile));
    // A missing section leaves no parameters at all.
    m_params.assign(readSettingsFile(connectionsFile).section(m_connectionName));
    m_paramsLoaded = true;
}

void TSQLConnection::close() noexcept
{
    if (!m_open)
        return;
    // What was read closes first, then the attachment goes.
    emit closing();
    m_open = false;
    m_firstRead = {};
    if (m_session) {
        // Letting go of the attachment tells the server; over a link that
        // went silent that waits, so it is left behind after a while.
        const auto ending = m_worker->start([session = std::move(m_session)]() mutable { session.reset(); });
        if (!ending->waitFor(leftBehindAfterMs))
            m_worker->abandon();
    }
    m_worker.reset();
}

void TSQLConnection::dropLostSession() noexcept
{
    if (!m_session)
        return;
    m_lostLinks.removeIf([](const TcpLink &link) { return link.settled(); });
    if (const std::optional<TcpLink> &link = m_session->attachment().link())
        m_lostLinks.append(*link);
    m_worker->start([session = std::move(m_session)]() mutable { session.reset(); });
    m_worker->abandon();
    m_worker.reset();
}

std::shared_ptr<WorkerCall> TSQLConnection::startOnWorker(std::function<void()> task)
{
    if (!m_worker)
        m_worker = std::make_unique<ConnectionWorker>();
    return m_worker->start(std::move(task));
}

void TSQLConnection::runOnWorker(Activity activity, std::function<void()> task)
{
    waitForWorker(activity, startOnWorker(std::move(task)));
}

void TSQLConnection::waitForWorker(Activity activity, const std::shared_ptr<WorkerCall> &running)
{
    bool ran = false;
    {
        const ServerWait wait(*this, activity);
        // Most calls are over in a moment, before a nested event loop would
        // even have started. A login never is: watching for it would keep
        // this thread running beside it for nothing, and each of the many
        // mappings the client library lets go of while it logs in (it
        // probes library names by the hundred) would then have to
        // interrupt this thread's core too.
        ran = (activity != Activity::Connecting && running->waitFor(0)) || await(*running);
    }
    const std::optional<GiveUp> givenUp = std::exchange(m_givenUp, std::nullopt);
    if (!ran) {
        // Still running: it goes on alone, with what it holds.
        m_worker->abandon();
        m_worker.reset();
    }
    if (givenUp) {
        dropLostSession();
        throwGivenUp(*givenUp);
    }
    try {
        running->rethrow();
    } catch (const ConnectionLost &) {
        dropLostSession();
        throw;
    }
}

bool TSQLConnection::await(WorkerCall &running)
{
    QEventLoop loop;
    QEventLoop *const outer = std::exchange(m_waitingLoop, &loop);
    const bool ran = running.waitIn(loop);
    m_waitingLoop = outer;
    return ran;
}

void TSQLConnection::giveUp(GiveUp how)
{
    if (!m_waitingLoop || m_givenUp)
        return;
    m_givenUp = how;
    if (m_waitingForLinks) {
        m_waitingLoop->quit();
        return;
    }
    // A login in progress has no attachment yet to abort.
    if (m_session)
        m_session->attachment().abortCall();
    QTimer::singleShot(leftBehindAfterMs, m_waitingLoop, &QEventLoop::quit);
}

bool TSQLConnection::waitForLostLinks()
{
    const auto allSettled = [this] {
        m_lostLinks.removeIf([](const TcpLink &link) { return link.settled(); });
        return m_lostLinks.isEmpty();
    };
    if (allSettled())
        return false;
    {
        const ServerWait wait(*this, Activity::Working);
        QEventLoop loop;
        // The kernel tells nobody when a connection goes; it is asked again
        // and again, as often as a person would notice.
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (allSettled())
                loop.quit();
        });
        poll.start(linkPollMs);
        QEventLoop *const outer = std::exchange(m_waitingLoop, &loop);
        const bool outerForLinks = std::exchange(m_waitingForLinks, true);
        loop.exec();
        m_waitingForLinks = outerForLinks;
        m_waitingLoop = outer;
    }
    if (const std::optional<GiveUp> givenUp = std::exchange(m_givenUp, std::nullopt))
        throwGivenUp(*givenUp);
    return true;
}

void TSQLConnection::throwGivenUp(GiveUp how)
{
    if (how == GiveUp::Silently)
        throw SilentAbort();
    //: Shown in the error box, which ends a text closing on a letter or ideograph with ".".
    throw DravikError(tr("The database server did not answer; the action was given up."));
}

void TSQLConnection::call(const std::function<void(ConnectionSession &)> &work,
                          const std::function<bool()> &mayRunAgain)
{
    if (!m_open)
        throw DravikError(QStringLiteral("Connection is not open"));
    // The read behind the login is the table as it stood before this call.
    m_firstRead = {};
    // A connection lost earlier (or given up) logs in again first; one
    // lost under an explicit transaction lost that transaction's work too,
    // so nothing of it runs again.
    bool loggedInAfresh = false;
    if (!m_session) {
        logIn();
        loggedInAfresh = true;
    }
    const bool withinExplicitTransaction = inTransaction();
    const auto runOnSession = [this, &work] {
        runOnWorker(Activity::Working, [session = m_session, work] { work(*session); });
    };
    try {
        runOnSession();
    } catch (const ConnectionLost &) {
        if (loggedInAfresh || withinExplicitTransaction || !mayRunAgain())
            throw;
        // The server restarted, or the link broke and came back, since the
        // last call: once more, on a new attachment. A server still out of
        // reach is reported as the loss it is.
        const std::exception_ptr lost = std::current_exception();
        try {
            logIn();
        } catch (const DatabaseError &) {
            std::rethrow_exception(lost);
        }
        runOnSession();
    }
}

TableData TSQLConnection::readAll(const QByteArray &sql, const RowValues &parameters)
{
    if (m_open && m_firstRead.call && parameters.isEmpty() && sql == m_firstRead.sql) {
        const ReadUnderWay read = std::exchange(m_firstRead, {});
        waitForWorker(Activity::Working, read.call);
        if (*read.table)
            return std::move(**read.table);
    }
    auto table = std::make_shared<TableData>();
    call([table, sql, parameters](ConnectionSession &session) { *table = session.readAll(sql, parameters); });
    return std::move(*table);
}

QueryRow TSQLConnection::readFirst(const QByteArray &sql, const RowValues &parameters)
{
    auto row = std::make_shared<QueryRow>();
    call([row, sql, parameters](ConnectionSession &session) { *row = session.readFirst(sql, parameters); });
    return std::move(*row);
}

void TSQLConnection::send(std::function<void(SendScope &)> statements)
{
    // Once a commit was asked for, it may have landed: the send never runs
    // again.
    auto commitSent = std::make_shared<std::atomic<bool>>(false);
    try {
        sendOnce(commitSent, std::move(statements));
    } catch (const DatabaseError &failure) {
        if (!commitSent->load() || !dynamic_cast<const ConnectionLost *>(&failure))
            throw;
        throw CommitUnanswered(failure.message(), failure.errorCodes(), failure.sqlState(), failure.statement());
    } catch (const DravikError &failure) {
        // Given up while the commit was on its way.
        if (!commitSent->load())
            throw;
        throw CommitUnanswered(failure.message(), {}, {}, {});
    }
}

void TSQLConnection::sendOnce(const std::shared_ptr<std::atomic<bool>> &commitSent,
                              std::function<void(SendScope &)> statements)
{
    call(
        [commitSent, statements = std::move(statements)](ConnectionSession &session) {
            SendScope scope(session);
            statements(scope);
            // Set before asking: a call left behind may still be waiting
            // for the answer.
            if (scope.commitsItself())
                commitSent->store(true);
            scope.commit();
        },
        [commitSent] { return !commitSent->load(); });
}

void TSQLConnection::startTransaction()
{
    if (inTransaction())
        throw DravikError(QStringLiteral("A transaction is already active"));
    call([](ConnectionSession &session) { session.explicitTransaction() = session.startWriting(); });
}

void TSQLConnection::commit()
{
    if (!inTransaction())
        throw DravikError(QStringLiteral("No transaction is active"));
    call([](ConnectionSession &session) { session.commitAndEnd(session.explicitTransaction()); });
}

void TSQLConnection::rollback()
{
    if (!inTransaction()) {
        if (m_session)
            m_session->explicitTransaction().reset();
        throw DravikError(QStringLiteral("No transaction is active"));
    }
    call([](ConnectionSession &session) {
        const std::unique_ptr<Transaction> ending = std::move(session.explicitTransaction());
        ending->rollback();
    });
}

bool TSQLConnection::inTransaction() const noexcept
{
    if (!m_session)
        return false;
    const auto &explicitTransaction = m_session->explicitTransaction();
    return explicitTransaction && explicitTransaction->active();
}

} // namespace dravik
