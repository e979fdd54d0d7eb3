#include "invoice_track/NorvaneConnection.h"

#include "data/TSQLConnection.h"
#include "data/TSQLDataSet.h"

namespace dravik {

QStringList trackQuery()
{
    return {QStringLiteral("select * from INV_WORD"), QStringLiteral("order by YY,MM,USE_KEY")};
}

NorvaneConnection::NorvaneConnection() : m_connection(std::make_unique<TSQLConnection>(nullptr))
{
    m_connection->setObjectName(QStringLiteral("SQLConnection1"));
    m_connection->setConnectionName(QStringLiteral("Norvane"));
    m_connection->setLoadParamsOnConnect(true);
    m_connection->params() = {
        {QStringLiteral("DriverName"), QStringLiteral("Interbase")},
        {QStringLiteral("Database"), QStringLiteral("localhost:/var/lib/firebird/3.0/data/dravik.fdb")},
        {QStringLiteral("RoleName"), QStringLiteral("RoleName")},
        {QStringLiteral("User_Name"), QStringLiteral("SYSDBA")},
        {QStringLiteral("ServerCharSet"), QString()},
        {QStringLiteral("SQLDialect"), QStringLiteral("3")},
        {QStringLiteral("BlobSize"), QStringLiteral("200")},
        {QStringLiteral("CommitRetain"), QStringLiteral("False")},
        {QStringLiteral("WaitOnLocks"), QStringLiteral("True")},
        {QStringLiteral("ErrorResourceFile"), QString()},
        {QStringLiteral("LocaleCode"), QStringLiteral("0000")},
        {QStringLiteral("Interbase TransIsolation"), QStringLiteral("ReadCommited")},
        {QStringLiteral("Trim Char"), QStringLiteral("False")},
    };
    m_connection->beginOpen(TSQLDataSet::statementText(trackQuery()));
}

NorvaneConnection::~NorvaneConnection() = default;

NorvaneConnection::NorvaneConnection(NorvaneConnection &&other) noexcept = default;

std::unique_ptr<TSQLConnection> NorvaneConnection::take() { return std::move(m_connection); }

} // namespace dravik
