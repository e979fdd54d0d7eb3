#include "data/TDataSetProvider.h"

#include "data/ChangeStatement.h"
#include "firebird_client/Statement.h"
#include "data/TSQLConnection.h"
#include "data/TSQLDataSet.h"
#include "errors/Errors.h"

namespace dravik {

namespace {

// Enough for the inserts, the updates of the usual sets of changed columns
// and nulls, the deletes and the savepoint statements of one table.
constexpr std::size_t keptStatements = 16;

// The transaction one send writes in. With no explicit transaction active it
// is the send's own: committed by commit(), rolled back otherwise. Within an
// explicit transaction (its owner commits it) the send marks a savepoint, so
// that a failed send still undoes its own statements and nothing else.
class SendTransaction {
public:
    SendTransaction(TSQLConnection &connection, StatementCache &statements)
        : m_connection(connection), m_statements(statements), m_own(!connection.inTransaction())
    {
        if (m_own)
            connection.startTransaction();
        else
            run("savepoint DRAVIK_SEND");
    }

    ~SendTransaction()
    {
        if (m_done || !m_connection.inTransaction())
            return;
        // The failure that ended the send is the one reported; undoing
        // cannot fail in a way that matters more.
        try {
            if (m_own)
                m_connection.rollback();
            else
                run("rollback to savepoint DRAVIK_SEND");
        } catch (const DravikError &) {
        }
    }

    SendTransaction(const SendTransaction &) = delete;
    SendTransaction &operator=(const SendTransaction &) = delete;

    Transaction &transaction() { return m_connection.transaction(); }

    void commit()
    {
        if (m_own)
            m_connection.commit();
        else
            run("release savepoint DRAVIK_SEND");
        m_done = true;
    }

private:
    void run(const QByteArray &sql)
    {
        Transaction &transaction = m_connection.transaction();
        m_statements.prepared(m_connection.attachment(), transaction, sql).execute(transaction);
    }

    TSQLConnection &m_connection;
    StatementCache &m_statements;
    const bool m_own;
    bool m_done = false;
};

// An insert of values adds its one row or fails, so only an update or a
// delete asks the server how many rows it found.
void execute(Statement &statement, Transaction &transaction, const ChangeStatement &change, RowChange::Kind kind)
{
    statement.execute(transaction, change.parameters);
    if (kind == RowChange::Kind::Inserted)
        return;
    const qint64 rows = statement.rowsAffected();
    if (rows == 0)
        throw DravikError(QStringLiteral("Record not found or changed by another user"));
    if (rows > 1)
        throw DravikError(QStringLiteral("Update affected more than 1 record."));
}

} // namespace

TDataSetProvider::TDataSetProvider(QObject *owner) : RecordSource(owner), m_statements(keptStatements) {}

TableData TDataSetProvider::fetch()
{
    return requiredDataSet().fetchAll();
}

void TDataSetProvider::applyUpdates(const QList<RowChange> &changes, const QList<QByteArray> &columnNames)
{
    if (changes.isEmpty())
        return;
    const TSQLDataSet &dataSet = requiredDataSet();
    const QByteArray table = dataSet.tableName();
    QList<std::pair<ChangeStatement, RowChange::Kind>> statements;
    for (const RowChange &change : changes) {
        if (std::optional<ChangeStatement> statement = ChangeStatement::forChange(table, columnNames, change))
            statements.emplace_back(*std::move(statement), change.kind);
    }
    if (statements.isEmpty())
        return;

    TSQLConnection &connection = dataSet.connection();
    releaseStatementsOnClosing(connection);
    SendTransaction send(connection, m_statements);
    for (const auto &[statement, kind] : statements) {
        Transaction &transaction = send.transaction();
        execute(m_statements.prepared(connection.attachment(), transaction, statement.sql), transaction, statement,
                kind);
    }
    send.commit();
}

void TDataSetProvider::releaseStatementsOnClosing(TSQLConnection &connection)
{
    if (m_statementsConnection == &connection)
        return;
    // Statements of another connection are of no use on this one.
    m_statements.clear();
    if (m_statementsConnection)
        disconnect(m_statementsConnection, nullptr, this, nullptr);
    m_statementsConnection = &connection;
    connect(&connection, &TSQLConnection::closing, this, [this] { m_statements.clear(); });
}

TSQLDataSet &TDataSetProvider::requiredDataSet() const
{
    if (!m_dataSet)
        throw DravikError(QStringLiteral("Missing DataSet property"));
    return *m_dataSet;
}

} // namespace dravik
