#include "data/TSQLQuery.h"

#include "data/TSQLConnection.h"
#include "errors/Errors.h"

namespace dravik {

TSQLQuery::TSQLQuery(QObject *owner) : QObject(owner) {}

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
    m_row = m_connection->readFirst(m_sql, parameters);
    m_active = true;
}

void TSQLQuery::close() noexcept
{
    m_active = false;
    m_row = {};
}

FieldValue TSQLQuery::fieldValue(const QByteArray &column) const
{
    if (!m_active)
        throw DravikError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    const int index = m_row.columnIndex(column);
    if (index < 0)
        throw DravikError(QStringLiteral("Field '%1' not found").arg(QString::fromUtf8(column)));
    return m_row.values ? m_row.values->at(index) : std::nullopt;
}

} // namespace dravik
