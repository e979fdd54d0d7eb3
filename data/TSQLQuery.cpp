#include "data/TSQLQuery.h"

#include "firebird_client/Statement.h"
#include "data/TSQLConnection.h"
#include "firebird_client/Transaction.h"
#include "errors/Errors.h"

namespace dravik {

TSQLQuery::TSQLQuery(QObject *owner) : QObject(owner) {}

TSQLQuery::~TSQLQuery()
{
    release();
}

void TSQLQuery::setSQLConnection(TSQLConnection *connection)
{
    release();
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    // The statement lives on the connection's attachment: it goes before
    // the attachment does.
    if (connection)
        connect(connection, &TSQLConnection::closing, this, &TSQLQuery::release);
}

void TSQLQuery::setSQL(const QByteArray &sql)
{
    if (sql == m_sql) {
        close();
        return;
    }
    release();
    m_sql = sql;
}

void TSQLQuery::open(const RowValues &parameters)
{
    close();
    if (!m_connection)
        throw DravikError(QStringLiteral("Missing SQLConnection property"));
    Transaction &reads = m_connection->readTransaction();
    if (!m_statement)
        m_statement = std::make_unique<Statement>(m_connection->attachment(), reads, m_sql);
    m_statement->execute(reads, parameters);
    m_onRow = m_statement->fetch();
    m_active = true;
}

void TSQLQuery::close() noexcept
{
    m_active = false;
    m_onRow = false;
    if (!m_statement)
        return;
    // A cursor left open on its first row is closed before the read
    // transaction can end; a connection gone has closed it already.
    try {
        m_statement->closeCursor();
    } catch (const DravikError &) {
    }
}

void TSQLQuery::release() noexcept
{
    close();
    m_statement.reset();
}

FieldValue TSQLQuery::fieldValue(const QByteArray &column) const
{
    if (!m_active)
        throw DravikError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    const int index = m_statement->columnIndex(column);
    if (index < 0)
        throw DravikError(QStringLiteral("Field '%1' not found").arg(QString::fromUtf8(column)));
    return m_onRow ? m_statement->value(index) : std::nullopt;
}

} // namespace dravik
