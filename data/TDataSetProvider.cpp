#include "data/TDataSetProvider.h"

#include "data/ChangeStatement.h"
#include "data/Statement.h"
#include "data/TSQLConnection.h"
#include "data/TSQLDataSet.h"
#include "errors/Errors.h"

namespace dravik {

namespace {

void run(Attachment &attachment, Transaction &transaction, const QByteArray &sql)
{
    Statement(attachment, transaction, sql).execute();
}

// The transaction one send writes in. With no explicit transaction active it
// is the send's own: committed by commit(), rolled back otherwise. Within an
// explicit transaction (its owner commits it) the send marks a savepoint, so
// that a failed send still undoes its own statements and nothing else.
class SendTransaction {
public:
    explicit SendTransaction(TSQLConnection &connection)
        : m_connection(connection), m_own(!connection.inTransaction())
    {
        if (m_own)
            connection.startTransaction();
        else
            run(connection.attachment(), connection.transaction(), "savepoint DRAVIK_SEND");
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
                run(m_connection.attachment(), m_connection.transaction(), "rollback to savepoint DRAVIK_SEND");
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
            run(m_connection.attachment(), m_connection.transaction(), "release savepoint DRAVIK_SEND");
        m_done = true;
    }

private:
    TSQLConnection &m_connection;
    const bool m_own;
    bool m_done = false;
};

void execute(Attachment &attachment, Transaction &transaction, const ChangeStatement &change)
{
    Statement statement(attachment, transaction, change.sql);
    statement.execute(change.parameters);
    const qint64 rows = statement.rowsAffected();
    if (rows == 0)
        throw DravikError(QStringLiteral("Record not found or changed by another user"));
    if (rows > 1)
        throw DravikError(QStringLiteral("Update affected more than 1 record."));
}

} // namespace

TDataSetProvider::TDataSetProvider(QObject *owner) : RecordSource(owner) {}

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
    QList<ChangeStatement> statements;
    for (const RowChange &change : changes) {
        if (std::optional<ChangeStatement> statement = ChangeStatement::forChange(table, columnNames, change))
            statements << *std::move(statement);
    }
    if (statements.isEmpty())
        return;

    TSQLConnection &connection = dataSet.connection();
    SendTransaction send(connection);
    for (const ChangeStatement &statement : statements)
        execute(connection.attachment(), send.transaction(), statement);
    send.commit();
}

TSQLDataSet &TDataSetProvider::requiredDataSet() const
{
    if (!m_dataSet)
        throw DravikError(QStringLiteral("Missing DataSet property"));
    return *m_dataSet;
}

} // namespace dravik
