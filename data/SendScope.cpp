#include "data/SendScope.h"

#include "data/ConnectionSession.h"
#include "errors/Errors.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"

namespace dravik {

SendScope::SendScope(ConnectionSession &session) : m_session(session)
{
    if (inExplicitTransaction()) {
        m_transaction = session.explicitTransaction().get();
        run("savepoint DRAVIK_SEND", {});
    } else {
        m_own = session.startWriting();
        m_transaction = m_own.get();
    }
}

SendScope::~SendScope()
{
    // The send's own transaction rolls back as it goes.
    if (m_done || m_own || !inExplicitTransaction())
        return;
    // The failure that ended the send is the one reported; undoing cannot
    // fail in a way that matters more.
    try {
        run("rollback to savepoint DRAVIK_SEND", {});
    } catch (const DravikError &) {
    }
}

// A transaction object that is held but no longer active does not count.
bool SendScope::inExplicitTransaction() const noexcept
{
    const auto &explicitTransaction = m_session.explicitTransaction();
    return explicitTransaction && explicitTransaction->active();
}

Statement &SendScope::run(const QByteArray &sql, const RowValues &parameters)
{
    Statement &statement = m_session.prepared(sql, *m_transaction);
    statement.execute(*m_transaction, parameters);
    return statement;
}

void SendScope::execute(const QByteArray &sql, const RowValues &parameters) { run(sql, parameters); }

RowValues SendScope::executeCompiledAnew(const QByteArray &sql, const RowValues &parameters)
{
    // The statement kept for the text describes its parameters and
    // columns; the server compiles the text again for each run.
    Statement &statement = m_session.prepared(sql, *m_transaction);
    statement.executeCompiledAnew(*m_transaction, parameters);
    statement.fetch();
    RowValues row;
    m_session.readRow(statement, m_session.trimmedColumns(statement), row);
    return row;
}

void SendScope::commit()
{
    if (m_own)
        m_session.commitAndEnd(m_own);
    else
        run("release savepoint DRAVIK_SEND", {});
    // Reached only when the step above did not throw, so a failed release still leaves the
    // rollback to the destructor.
    m_done = true;
}

} // namespace dravik
