#include "firebird_client/FirebirdClient.h"

#include "errors/Errors.h"
#include "firebird_client/ParameterBlock.h"
#include "platform/HostSignalHandling.h"

namespace dravik {

namespace {

// The client library installs handlers of its own for SIGINT and SIGTERM at
// the first attach of the process, also one that fails, and never removes
// them. They chain to a handler the host had, but they turn either signal
// into a shutdown of every connection of the client (and every later attach
// fails with "connection shutdown") and leave the process running: a host
// would no longer end on SIGTERM, a host's own handler would find the
// window's connection gone, and an ignored SIGINT would shut it down all the
// same. So the first attach is made here, while the host's handling is kept:
// one that no provider may serve, which fails at once without touching a
// disk or the network (on a later load it changes nothing). The client
// installs its handlers only once, so the real attaches, however long they
// take, leave the host's handling alone.
void makeFirstAttach(const FirebirdClient &client)
{
    ParameterBlock noProvider(isc_dpb_version1);
    noProvider.add(isc_dpb_config, QByteArrayLiteral("Providers="), "configuration");
    const QByteArray &parameters = noProvider.bytes();
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    keepHostSignalHandling([&] {
        client.isc_attach_database(status, 0, "", &handle, static_cast<short>(parameters.size()),
                                   parameters.constData());
    });
}

} // namespace

FirebirdClient::FirebirdClient(const QString &libraryName) : m_libraryName(libraryName), m_library(libraryName) {}

std::shared_ptr<FirebirdClient> FirebirdClient::load(const QString &libraryName)
{
    std::shared_ptr<FirebirdClient> client(new FirebirdClient(libraryName));
    if (!client->m_library.load())
        throw DravikError(QStringLiteral("Unable to Load %1").arg(libraryName));

    client->resolve("isc_attach_database", client->isc_attach_database);
    client->resolve("isc_detach_database", client->isc_detach_database);
    client->resolve("isc_database_info", client->isc_database_info);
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
    client->resolve("isc_dsql_exec_immed2", client->isc_dsql_exec_immed2);
    client->resolve("isc_dsql_fetch", client->isc_dsql_fetch);
    client->resolve("isc_dsql_free_statement", client->isc_dsql_free_statement);
    client->resolve("fb_interpret", client->fb_interpret);
    client->resolve("fb_cancel_operation", client->fb_cancel_operation);
    client->resolve("fb_sqlstate", client->fb_sqlstate);
    makeFirstAttach(*client);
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
