#include "firebird_client/Statement.h"

#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/FirebirdStatus.h"
#include "firebird_client/StatementInfo.h"
#include "firebird_client/Transaction.h"

namespace dravik {

namespace {

// Most statements have fewer columns or parameters than this, so one round
// trip both prepares and describes them.
constexpr int usualCount = 32;

// isc_dsql_describe for columns, isc_dsql_describe_bind for parameters.
using Describe = decltype(&::isc_dsql_describe);

// `area` after a first description of the statement; when the statement has
// more columns (or parameters) than it could hold, a new description with
// room for all.
SqlDescriptorArea describedFully(SqlDescriptorArea area, const Attachment &attachment, Describe describe,
                                 isc_stmt_handle *statement, const QByteArray &sql)
{
    if (area.complete())
        return area;
    SqlDescriptorArea larger(area.count());
    FirebirdStatus status(attachment);
    describe(status.vector(), statement, SQLDA_VERSION1, larger.get());
    status.check(sql);
    return larger;
}

} // namespace

Statement::Statement(Attachment &attachment, Transaction &transaction, const QByteArray &sql)
    : m_attachment(attachment), m_sql(sql)
{
    const FirebirdClient &client = attachment.client();
    FirebirdStatus status(m_attachment);
    client.isc_dsql_allocate_statement(status.vector(), attachment.handle(), &m_handle);
    status.check(m_sql);
    try {
        prepare(transaction);
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        FirebirdStatus ignored(m_attachment);
        client.isc_dsql_free_statement(ignored.vector(), &m_handle, DSQL_drop);
        throw;
    }
}

void Statement::prepare(Transaction &transaction)
{
    const FirebirdClient &client = m_attachment.client();
    const auto dialect = static_cast<unsigned short>(m_attachment.dialect());

    SqlDescriptorArea columns(usualCount);
    FirebirdStatus status(m_attachment);
    // Length 0: the text ends at its terminating zero, which QByteArray keeps.
    client.isc_dsql_prepare(status.vector(), transaction.handle(), &m_handle, 0, m_sql.constData(), dialect,
                            columns.get());
    status.check(m_sql);
    m_row = std::make_unique<RowBuffer>(
        describedFully(std::move(columns), m_attachment, client.isc_dsql_describe, &m_handle, m_sql));

    SqlDescriptorArea parameters(usualCount);
    client.isc_dsql_describe_bind(status.vector(), &m_handle, SQLDA_VERSION1, parameters.get());
    status.check(m_sql);
    m_parameters = std::make_unique<ParameterBuffer>(
        describedFully(std::move(parameters), m_attachment, client.isc_dsql_describe_bind, &m_handle, m_sql));

    m_type = StatementInfo::type(client, &m_handle, m_sql);
}

Statement::~Statement()
{
    FirebirdStatus status(m_attachment);
    m_attachment.client().isc_dsql_free_statement(status.vector(), &m_handle, DSQL_drop);
}

void Statement::execute(Transaction &transaction, const QList<std::optional<QByteArray>> &parameters)
{
    const FirebirdClient &client = m_attachment.client();
    closeCursor();
    m_onRow = false;
    m_rowWaiting = false;
    m_parameters->bind(parameters);

    // A query opens a cursor for fetch(); any other statement with columns
    // (a procedure call, a RETURNING clause) hands back its one row at once.
    const bool query = m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
    const bool rowAtOnce = !query && columnCount() > 0;
    FirebirdStatus status(m_attachment);
    client.isc_dsql_execute2(status.vector(), transaction.handle(), &m_handle, SQLDA_VERSION1,
                             m_parameters->descriptor(), rowAtOnce ? m_row->descriptor() : nullptr);
    check(status);
    m_cursorOpen = query;
    m_rowWaiting = rowAtOnce;
}

void Statement::executeCompiledAnew(Transaction &transaction, const QList<std::optional<QByteArray>> &parameters)
{
    if (m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd)
        throw DravikError(QStringLiteral("A query cannot be compiled anew for each run"));
    const FirebirdClient &client = m_attachment.client();
    closeCursor();
    m_onRow = false;
    m_rowWaiting = false;
    m_parameters->bind(parameters);
    const bool withRow = columnCount() > 0;
    const auto dialect = static_cast<unsigned short>(m_attachment.dialect());
    FirebirdStatus status(m_attachment);
    // Length 0: the text ends at its terminating zero, which QByteArray keeps.
    client.isc_dsql_exec_immed2(status.vector(), m_attachment.handle(), transaction.handle(), 0, m_sql.constData(),
                                dialect, m_parameters->descriptor(), withRow ? m_row->descriptor() : nullptr);
    check(status);
    m_rowWaiting = withRow;
}

bool Statement::fetch()
{
    m_onRow = false;
    if (m_rowWaiting) {
        m_rowWaiting = false;
        m_onRow = true;
    } else if (m_cursorOpen) {
        FirebirdStatus status(m_attachment);
        const ISC_STATUS result =
            m_attachment.client().isc_dsql_fetch(status.vector(), &m_handle, SQLDA_VERSION1, m_row->descriptor());
        // 100: no more rows.
        if (result == 100)
            closeCursor();
        else
            check(status);
        m_onRow = result == 0;
    }
    return m_onRow;
}

void Statement::closeCursor()
{
    if (!m_cursorOpen)
        return;
    m_cursorOpen = false;
    FirebirdStatus status(m_attachment);
    m_attachment.client().isc_dsql_free_statement(status.vector(), &m_handle, DSQL_close);
    status.check(m_sql);
}

QByteArray Statement::columnName(int column) const
{
    checkColumn(column);
    return m_row->columnName(column);
}

bool Statement::isFixedLength(int column) const
{
    checkColumn(column);
    return m_row->isFixedLength(column);
}

std::optional<QByteArray> Statement::value(int column) const
{
    checkColumn(column);
    if (!m_onRow)
        throw DravikError(QStringLiteral("No current row"));
    return m_row->value(column);
}

qint64 Statement::rowsAffected() const
{
    // The handle is only read, but the library's signature asks for a
    // pointer to change.
    return StatementInfo::rowsAffected(m_attachment.client(), const_cast<isc_stmt_handle *>(&m_handle), m_sql);
}

void Statement::check(const FirebirdStatus &status) const
{
    // The client sends the close of a cursor along with the next request
    // on the statement (and holds back an execution until its first fetch).
    // When the connection is gone by then, the close fails unseen, and the
    // client reports only that the cursor, still open as far as it knows,
    // cannot be opened again. The attachment, asked itself, tells the
    // failure that matters.
    if (status.failed() && status.errorCodes().contains(isc_dsql_cursor_open_err))
        m_attachment.checkAnswering(m_sql);
    status.check(m_sql);
}

void Statement::checkColumn(int column) const
{
    if (column < 0 || column >= columnCount())
        throw DravikError(QStringLiteral("Column %1 out of range").arg(column));
}

} // namespace dravik
