#include "firebird_client/Attachment.h"

#include "firebird_client/FirebirdClient.h"
#include "firebird_client/FirebirdStatus.h"
#include "firebird_client/ParameterBlock.h"

namespace dravik {

namespace {

QByteArray databaseParameters(const LoginParameters &login)
{
    ParameterBlock block(isc_dpb_version1);
    block.add(isc_dpb_user_name, login.user, "user name");
    block.add(isc_dpb_password, login.password, "password");
    if (!login.role.isEmpty())
        block.add(isc_dpb_sql_role_name, login.role, "role name");
    if (!login.characterSet.isEmpty())
        block.add(isc_dpb_lc_ctype, login.characterSet, "character set");
    block.add(isc_dpb_sql_dialect, login.dialect);
    return block.bytes();
}

// Whether `database` names a server's database ("host:path",
// "host/port:path", "inet://…") rather than a file of the embedded engine (a
// path, or one after a drive letter).
bool reachedOverTcp(const QByteArray &database)
{
    if (database.contains("://"))
        return !database.startsWith("xnet://");
    const qsizetype colon = database.indexOf(':');
    return colon > 1 && !database.startsWith('/') && !database.startsWith('.');
}

} // namespace

Attachment::Attachment(std::shared_ptr<FirebirdClient> client, const LoginParameters &login)
    : m_client(std::move(client)), m_dialect(login.dialect), m_characterSet(login.characterSet)
{
    const QByteArray parameters = databaseParameters(login);
    FirebirdStatus status(*this);
    const auto attach = [&] {
        m_client->isc_attach_database(status.vector(), static_cast<short>(login.database.size()),
                                      login.database.constData(), &m_handle, static_cast<short>(parameters.size()),
                                      parameters.constData());
    };
    // What a request sent on the link before it was lost may still do is
    // read off the link itself: while it can still reach the server, a
    // change not found in the table may yet land.
    if (reachedOverTcp(login.database))
        m_link = TcpLink::madeBy(attach);
    else
        attach();
    status.check();
}

void Attachment::checkAnswering(const QByteArray &statement) const
{
    const char items[] = {isc_info_attachment_id, isc_info_end};
    char answer[32];
    FirebirdStatus status(*this);
    // The handle is only read, but the library's signature asks for a
    // pointer to change.
    m_client->isc_database_info(status.vector(), const_cast<isc_db_handle *>(&m_handle), sizeof items, items,
                                sizeof answer, answer);
    status.check(statement);
}

void Attachment::abortCall() noexcept
{
    // Asking the server to cancel travels the same link as the call and
    // waits as long; aborting ends the call on this side.
    FirebirdStatus status(*m_client);
    m_client->fb_cancel_operation(status.vector(), &m_handle, fb_cancel_abort);
}

Attachment::~Attachment()
{
    FirebirdStatus status(*m_client);
    m_client->isc_detach_database(status.vector(), &m_handle);
}

} // namespace dravik
