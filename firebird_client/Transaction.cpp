#include "firebird_client/Transaction.h"

#include "firebird_client/Attachment.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/FirebirdStatus.h"
#include "firebird_client/ParameterBlock.h"

namespace dravik {

namespace {

QByteArray transactionParameters(const TransactionOptions &options)
{
    // The version byte must come first. Default options then add read_committed, rec_version, wait
    // and write, in that order; rec_version only qualifies read_committed, so the snapshot branch
    // has no counterpart.
    ParameterBlock block(isc_tpb_version3);
    if (options.isolation == TransactionOptions::Isolation::ReadCommitted) {
        block.add(isc_tpb_read_committed);
        block.add(isc_tpb_rec_version);
    } else {
        block.add(isc_tpb_concurrency);
    }
    block.add(options.waitOnLocks ? isc_tpb_wait : isc_tpb_nowait);
    block.add(options.readOnly ? isc_tpb_read : isc_tpb_write);
    return block.bytes();
}

} // namespace

Transaction::Transaction(Attachment &attachment, const TransactionOptions &options) : m_attachment(attachment)
{
    const QByteArray parameters = transactionParameters(options);
    FirebirdStatus status(attachment);
    attachment.client().isc_start_transaction(status.vector(), &m_handle, 1, attachment.handle(),
                                              static_cast<unsigned short>(parameters.size()), parameters.constData());
    status.check();
}

Transaction::~Transaction()
{
    if (!active())
        return;
    FirebirdStatus status(m_attachment);
    m_attachment.client().isc_rollback_transaction(status.vector(), &m_handle);
}

void Transaction::commit()
{
    FirebirdStatus status(m_attachment);
    m_attachment.client().isc_commit_transaction(status.vector(), &m_handle);
    status.check();
}

void Transaction::commitRetaining()
{
    FirebirdStatus status(m_attachment);
    m_attachment.client().isc_commit_retaining(status.vector(), &m_handle);
    status.check();
}

void Transaction::rollback()
{
    FirebirdStatus status(m_attachment);
    m_attachment.client().isc_rollback_transaction(status.vector(), &m_handle);
    status.check();
}

} // namespace dravik
