#include "data/ConnectionSession.h"

#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"

namespace dravik {

namespace {

// Enough for the lookups, the inserts, the updates of the usual sets of
// changed columns and nulls, the deletes and the savepoint statements of
// one table.
constexpr std::size_t keptStatements = 16;

// In read committed a long read sees each row as it is when the read
// reaches it, so a row another user moves from a place not yet read to one
// already passed (an earlier year or month) would not be read at all. The
// snapshot is a read-write one though it writes nothing: under others'
// constant updates, Firebird 3's read-only snapshot now and then lacks a
// committed row that was updated meanwhile (about one read in 50,000 here),
// which a read-write one never did (tst_whole_table_reads).
TransactionOptions wholeResultRead()
{
    TransactionOptions options;
    options.isolation = TransactionOptions::Isolation::Snapshot;
    options.readOnly = false;
    return options;
}

qsizetype trailingBlanksStart(const QByteArray &value)
{
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1) == ' ')
        --end;
    return end;
}

QList<QByteArray> columnNamesOf(const Statement &statement)
{
    QList<QByteArray> names;
    names.reserve(statement.columnCount());
    for (int column = 0; column < statement.columnCount(); ++column)
        names << statement.columnName(column);
    return names;
}

} // namespace

ConnectionSession::ConnectionSession(std::shared_ptr<FirebirdClient> client, const LoginParameters &login,
                                     const ConnectionOptions &options)
    : m_client(std::move(client)), m_options(options), m_attachment(std::make_unique<Attachment>(m_client, login)),
      m_statements(keptStatements)
{
}

ConnectionSession::~ConnectionSession()
{
    m_statements.clear();
    m_transaction.reset();
    m_readTransaction.reset();
    m_attachment.reset();
}

Statement &ConnectionSession::prepared(const QByteArray &sql, Transaction &transaction)
{
    return m_statements.prepared(*m_attachment, transaction, sql);
}

TableData ConnectionSession::readAll(const QByteArray &sql, const RowValues &parameters)
{
    Attachment &attachment = *m_attachment;
    Transaction transaction(attachment, wholeResultRead());
    Statement statement(attachment, transaction, sql);
    statement.execute(transaction, parameters);

    TableData table;
    table.columnNames = columnNamesOf(statement);
    const QList<bool> trimmed = trimmedColumns(statement);
    // Each row goes straight into the packed rows; the one list of values
    // is reused from row to row.
    table.rows = PackedRows(statement.columnCount());
    RowValues row;
    while (statement.fetch()) {
        readRow(statement, trimmed, row);
        table.rows.append(row);
    }
    // The read's transaction ends here; it changed nothing to keep.
    return table;
}

QueryRow ConnectionSession::readFirst(const QByteArray &sql, const RowValues &parameters)
{
    Transaction &reads = readTransaction();
    Statement &statement = prepared(sql, reads);
    statement.execute(reads, parameters);
    QueryRow row;
    row.columnNames = columnNamesOf(statement);
    if (!statement.fetch())
        return row;
    row.values.emplace();
    readRow(statement, trimmedColumns(statement), *row.values);
    // The rest is never read: the cursor goes with the lookup. The row is
    // read, so a failure to close it (the link gone) is the next request's
    // to report.
    try {
        statement.closeCursor();
    } catch (const DatabaseError &) {
    }
    return row;
}

QList<bool> ConnectionSession::trimmedColumns(const Statement &statement) const
{
    QList<bool> trimmed;
    trimmed.reserve(statement.columnCount());
    for (int column = 0; column < statement.columnCount(); ++column)
        trimmed << (m_options.trimChar && statement.isFixedLength(column));
    return trimmed;
}

void ConnectionSession::readRow(const Statement &statement, const QList<bool> &trimmed, RowValues &row) const
{
    row.clear();
    row.reserve(statement.columnCount());
    for (int column = 0; column < statement.columnCount(); ++column) {
        FieldValue value = statement.value(column);
        // "Trim Char" drops the padding of fixed-length values; the server
        // pads them again when it compares, so the row is still found by its
        // values as read.
        if (value && trimmed[column])
            value->truncate(trailingBlanksStart(*value));
        row << std::move(value);
    }
}

std::unique_ptr<Transaction> ConnectionSession::startWriting()
{
    TransactionOptions options = m_options.transactions;
    options.readOnly = false;
    return std::make_unique<Transaction>(attachment(), options);
}

void ConnectionSession::commitAndEnd(std::unique_ptr<Transaction> &transaction)
{
    if (m_options.commitRetain)
        transaction->commitRetaining();
    else
        transaction->commit();
    // A retaining commit leaves the server's transaction context open. It
    // must not count as active (a send would defer to it and nobody would
    // commit its rows), and left open it would hold back the server's
    // garbage collection for as long as the window is open; nothing was done
    // in it since the commit, so ending it here undoes nothing.
    transaction.reset();
}

Transaction &ConnectionSession::readTransaction()
{
    if (!m_readTransaction) {
        TransactionOptions options;
        options.isolation = TransactionOptions::Isolation::ReadCommitted;
        options.waitOnLocks = m_options.transactions.waitOnLocks;
        options.readOnly = true;
        m_readTransaction = std::make_unique<Transaction>(attachment(), options);
    }
    return *m_readTransaction;
}

} // namespace dravik
