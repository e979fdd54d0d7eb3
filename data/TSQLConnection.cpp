#include "data/TSQLConnection.h"

#include "data/SendScope.h"
#include "data/SettingsFiles.h"
#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/LoginParameters.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"
#include "ini/IniDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace dravik {

namespace {

// Enough for the lookups, the inserts, the updates of the usual sets of
// changed columns and nulls, the deletes and the savepoint statements of
// one table.
constexpr std::size_t keptStatements = 16;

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

// In read committed a long read sees each row as it is when the read
// reaches it, so a row another user moves from a place not yet read to one
// already passed (an earlier year or month) would not be read at all.
TransactionOptions wholeResultRead()
{
    TransactionOptions options;
    options.isolation = TransactionOptions::Isolation::Snapshot;
    options.readOnly = true;
    return options;
}

qsizetype trailingBlanksStart(const QByteArray &value)
{
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1) == ' ')
        --end;
    return end;
}

QList<QByteArray> columnNamesOf(const Statement &statement)
{
    QList<QByteArray> names;
    names.reserve(statement.columnCount());
    for (int column = 0; column < statement.columnCount(); ++column)
        names << statement.columnName(column);
    return names;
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

TSQLConnection::TSQLConnection(QObject *owner) : ServerWaitSource(owner), m_statements(keptStatements) {}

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

    auto client = FirebirdClient::load(vendorLib);
    const ConnectionOptions options = ConnectionOptions::fromParams(m_params);
    const ServerWait wait(*this, Activity::Connecting);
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

void TSQLConnection::close() noexcept
{
    // What was read closes first, then the statements go, then the
    // transactions, then the attachment.
    if (connected())
        emit closing();
    m_statements.clear();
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

Statement &TSQLConnection::prepared(const QByteArray &sql, Transaction &transaction)
{
    return m_statements.prepared(attachment(), transaction, sql);
}

TableData TSQLConnection::readAll(const QByteArray &sql, const RowValues &parameters)
{
    const ServerWait wait(*this);
    Attachment &attachment = this->attachment();
    Transaction transaction(attachment, wholeResultRead());
    Statement statement(attachment, transaction, sql);
    statement.execute(transaction, parameters);

    TableData table;
    table.columnNames = columnNamesOf(statement);
    const QList<bool> trimmed = trimmedColumns(statement);
    // Each row goes straight into the packed rows; the one list of values
    // is reused from row to row.
    table.rows = PackedRows(statement.columnCount());
    RowValues row;
    while (statement.fetch()) {
        readRow(statement, trimmed, row);
        table.rows.append(row);
    }
    // The read's transaction ends here; it changed nothing to keep.
    return table;
}

QueryRow TSQLConnection::readFirst(const QByteArray &sql, const RowValues &parameters)
{
    const ServerWait wait(*this);
    Transaction &reads = readTransaction();
    Statement &statement = prepared(sql, reads);
    statement.execute(reads, parameters);
    QueryRow row;
    row.columnNames = columnNamesOf(statement);
    if (!statement.fetch())
        return row;
    row.values.emplace();
    readRow(statement, trimmedColumns(statement), *row.values);
    // The rest is never read: the cursor goes with the lookup. The row is
    // read, so a failure to close it (the link gone) is the next request's
    // to report.
    try {
        statement.closeCursor();
    } catch (const DatabaseError &) {
    }
    return row;
}

QList<bool> TSQLConnection::trimmedColumns(const Statement &statement) const
{
    QList<bool> trimmed;
    trimmed.reserve(statement.columnCount());
    for (int column = 0; column < statement.columnCount(); ++column)
        trimmed << (m_options.trimChar && statement.isFixedLength(column));
    return trimmed;
}

void TSQLConnection::readRow(const Statement &statement, const QList<bool> &trimmed, RowValues &row) const
{
    row.clear();
    row.reserve(statement.columnCount());
    for (int column = 0; column < statement.columnCount(); ++column) {
        FieldValue value = statement.value(column);
        // "Trim Char" drops the padding of fixed-length values; the server
        // pads them again when it compares, so the row is still found by its
        // values as read.
        if (value && trimmed[column])
            value->truncate(trailingBlanksStart(*value));
        row << std::move(value);
    }
}

SendScope TSQLConnection::beginSend()
{
    return SendScope(*this);
}

std::unique_ptr<Transaction> TSQLConnection::startWriting()
{
    TransactionOptions options = m_options.transactions;
    options.readOnly = false;
    return std::make_unique<Transaction>(attachment(), options);
}

void TSQLConnection::commitAndEnd(std::unique_ptr<Transaction> &transaction)
{
    if (m_options.commitRetain)
        transaction->commitRetaining();
    else
        transaction->commit();
    // A retaining commit leaves the server's transaction context open. It
    // must not count as active (a send would defer to it and nobody would
    // commit its rows), and left open it would hold back the server's
    // garbage collection for as long as the window is open; nothing was done
    // in it since the commit, so ending it here undoes nothing.
    transaction.reset();
}

void TSQLConnection::startTransaction()
{
    if (inTransaction())
        throw DravikError(QStringLiteral("A transaction is already active"));
    m_transaction = startWriting();
}

void TSQLConnection::commit()
{
    if (!inTransaction())
        throw DravikError(QStringLiteral("No transaction is active"));
    commitAndEnd(m_transaction);
}

void TSQLConnection::rollback()
{
    const std::unique_ptr<Transaction> ending = std::move(m_transaction);
    if (!ending || !ending->active())
        throw DravikError(QStringLiteral("No transaction is active"));
    ending->rollback();
}

bool TSQLConnection::inTransaction() const noexcept
{
    return m_transaction && m_transaction->active();
}

void TSQLConnection::giveUp(GiveUp)
{
}

Transaction &TSQLConnection::readTransaction()
{
    if (!m_readTransaction) {
        TransactionOptions options;
        options.isolation = TransactionOptions::Isolation::ReadCommitted;
        options.waitOnLocks = m_options.transactions.waitOnLocks;
        options.readOnly = true;
        m_readTransaction = std::make_unique<Transaction>(attachment(), options);
    }
    return *m_readTransaction;
}

} // namespace dravik
