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

} // namespace

Attachment::Attachment(std::shared_ptr<FirebirdClient> client, const LoginParameters &login)
    : m_client(std::move(client)), m_dialect(login.dialect)
{
    const QByteArray parameters = databaseParameters(login);
    FirebirdStatus status(*m_client);
    m_client->isc_attach_database(status.vector(), static_cast<short>(login.database.size()), login.database.constData(),
                                  &m_handle, static_cast<short>(parameters.size()), parameters.constData());
    status.check();
}

Attachment::~Attachment()
{
    FirebirdStatus status(*m_client);
    m_client->isc_detach_database(status.vector(), &m_handle);
}

} // namespace dravik
