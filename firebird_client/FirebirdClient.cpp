#include "firebird_client/FirebirdClient.h"

#include "errors/Errors.h"

namespace dravik {

FirebirdClient::FirebirdClient(const QString &libraryName) : m_libraryName(libraryName), m_library(libraryName) {}

std::shared_ptr<FirebirdClient> FirebirdClient::load(const QString &libraryName)
{
    std::shared_ptr<FirebirdClient> client(new FirebirdClient(libraryName));
    if (!client->m_library.load())
        throw DravikError(QStringLiteral("Unable to Load %1").arg(libraryName));

    client->resolve("isc_attach_database", client->isc_attach_database);
    client->resolve("isc_detach_database", client->isc_detach_database);
    client->resolve("isc_start_transaction", client->isc_start_transaction);
    client->resolve("isc_commit_transaction", client->isc_commit_transaction);
    client->resolve("isc_commit_retaining", client->isc_commit_retaining);
    client->resolve("isc_rollback_transaction", client->isc_rollback_transaction);
    client->resolve("isc_dsql_allocate_statement", client->isc_dsql_allocate_statement);
    client->resolve("isc_dsql_prepare", client->isc_dsql_prepare);
    client->resolve("isc_dsql_describe", client->isc_dsql_describe);
    client->resolve("isc_dsql_describe_bind", client->isc_dsql_describe_bind);
    client->resolve("isc_dsql_sql_info", client->isc_dsql_sql_info);
    client->resolve("isc_dsql_execute2", client->isc_dsql_execute2);
    client->resolve("isc_dsql_fetch", client->isc_dsql_fetch);
    client->resolve("isc_dsql_free_statement", client->isc_dsql_free_statement);
    client->resolve("fb_interpret", client->fb_interpret);
    return client;
}

template <typename Function>
void FirebirdClient::resolve(const char *symbol, Function &function)
{
    function = reinterpret_cast<Function>(m_library.resolve(symbol));
    if (!function)
        throw DravikError(QStringLiteral("Unable to Load %1").arg(m_libraryName));
}

} // namespace dravik
