#include "data/TSQLQuery.h"

#include "data/Statement.h"
#include "data/TSQLConnection.h"
#include "data/Transaction.h"
#include "errors/Errors.h"

namespace dravik {

TSQLQuery::TSQLQuery(QObject *owner) : QObject(owner) {}

TSQLQuery::~TSQLQuery()
{
    close();
}

void TSQLQuery::setSQLConnection(TSQLConnection *connection)
{
    close();
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    if (connection)
        connect(connection, &TSQLConnection::closing, this, &TSQLQuery::close);
}

void TSQLQuery::setSQL(const QByteArray &sql)
{
    close();
    m_sql = sql;
}

void TSQLQuery::open(const RowValues &parameters)
{
    close();
    if (!m_connection)
        throw DravikError(QStringLiteral("Missing SQLConnection property"));
    auto transaction = std::unique_ptr<Transaction>(new Transaction(m_connection->startReadTransaction()));
    auto statement = std::make_unique<Statement>(m_connection->attachment(), *transaction, m_sql);
    statement->execute(parameters);
    m_onRow = statement->fetch();
    m_transaction = std::move(transaction);
    m_statement = std::move(statement);
}

void TSQLQuery::close() noexcept
{
    m_statement.reset();
    m_transaction.reset();
    m_onRow = false;
}

FieldValue TSQLQuery::fieldValue(const QByteArray &column) const
{
    if (!m_statement)
        throw DravikError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    const int index = m_statement->columnIndex(column);
    if (index < 0)
        throw DravikError(QStringLiteral("Field '%1' not found").arg(QString::fromUtf8(column)));
    return m_onRow ? m_statement->value(index) : std::nullopt;
}

} // namespace dravik
