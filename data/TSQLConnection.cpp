#include "data/TSQLConnection.h"

#include "firebird_client/Attachment.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/LoginParameters.h"
#include "data/SettingsFiles.h"
#include "errors/Errors.h"
#include "ini/IniDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace dravik {

namespace {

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

TSQLConnection::TSQLConnection(QObject *owner) : QObject(owner) {}

TSQLConnection::~TSQLConnection()
{
    close();
}

void TSQLConnection::open()
{
    if (connected())
        return;
    const SettingsFiles files = SettingsFiles::locate(QCoreApplication::applicationDirPath());
    if (m_loadParamsOnConnect && !m_paramsLoaded)
        loadParams(files.connections);

    m_driverName = m_params.value(QStringLiteral("DriverName")).trimmed();
    if (m_driverName.isEmpty())
        throw DravikError(QStringLiteral("Missing DriverName property"));
    loadDriverSettings(files.drivers);
    if (m_libraryName.isEmpty() || m_vendorLib.isEmpty())
        throw DravikError(QStringLiteral("DLL/Shared Library Name not Set"));
    if (m_params.value(QStringLiteral("Database")).isEmpty())
        throw DravikError(QStringLiteral("Missing Database property"));

    // The driver is part of this library; the client library it drives is
    // loaded by the name the driver settings give.
    auto client = FirebirdClient::load(m_vendorLib);
    const ConnectionOptions options = ConnectionOptions::fromParams(m_params);
    m_attachment = std::make_unique<Attachment>(client, loginParameters(m_params, options));
    m_client = std::move(client);
    m_options = options;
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

void TSQLConnection::loadDriverSettings(const QString &driversFile)
{
    // A missing file or section leaves the names empty.
    const IniDocument drivers = readSettingsFile(driversFile);
    m_libraryName = drivers.value(m_driverName, QStringLiteral("LibraryName")).trimmed();
    m_vendorLib = drivers.value(m_driverName, QStringLiteral("VendorLib")).trimmed();
    m_getDriverFunc = drivers.value(m_driverName, QStringLiteral("GetDriverFunc")).trimmed();
}

void TSQLConnection::close() noexcept
{
    // Statements go first (with their cursors), then the transactions, then
    // the attachment.
    if (connected())
        emit closing();
    m_transaction.reset();
    m_readTransaction.reset();
    m_attachment.reset();
    m_client.reset();
}

Attachment &TSQLConnection::attachment() const
{
    if (!m_attachment)
        throw DravikError(QStringLiteral("Connection is not open"));
    return *m_attachment;
}

void TSQLConnection::startTransaction()
{
    if (inTransaction())
        throw DravikError(QStringLiteral("A transaction is already active"));
    TransactionOptions options = m_options.transactions;
    options.readOnly = false;
    m_transaction = std::make_unique<Transaction>(attachment(), options);
}

void TSQLConnection::commit()
{
    Transaction &active = transaction();
    if (m_options.commitRetain)
        active.commitRetaining();
    else
        active.commit();
    // A retaining commit leaves the server's transaction context open. It
    // must not count as active (a send would defer to it and nobody would
    // commit its rows), and left open it would hold back the server's garbage
    // collection for as long as the window is open; nothing was done in it
    // since the commit, so ending it here undoes nothing.
    m_transaction.reset();
}

void TSQLConnection::rollback()
{
    const std::unique_ptr<Transaction> ending = std::move(m_transaction);
    if (!ending || !ending->active())
        throw DravikError(QStringLiteral("No transaction is active"));
    ending->rollback();
}

Transaction &TSQLConnection::transaction() const
{
    if (!inTransaction())
        throw DravikError(QStringLiteral("No transaction is active"));
    return *m_transaction;
}

TransactionOptions TSQLConnection::readOptions() const
{
    TransactionOptions options;
    options.isolation = TransactionOptions::Isolation::ReadCommitted;
    options.waitOnLocks = m_options.transactions.waitOnLocks;
    options.readOnly = true;
    return options;
}

Transaction &TSQLConnection::readTransaction()
{
    if (!m_readTransaction)
        m_readTransaction = std::make_unique<Transaction>(attachment(), readOptions());
    return *m_readTransaction;
}

} // namespace dravik
