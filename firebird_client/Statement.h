#pragma once

#include "firebird_client/ParameterBuffer.h"
#include "firebird_client/RowBuffer.h"

#include <QByteArray>
#include <QList>

#include <ibase.h>

#include <memory>
#include <optional>

namespace dravik {

class Attachment;
class FirebirdStatus;
class Transaction;

// One SQL statement, prepared once on construction and executable many times,
// each time in whichever transaction of its attachment is given: the server
// needs a transaction to prepare only for reading the metadata the statement
// names. Parameters ('?' markers) are always bound as text, never spliced
// into the statement, so a value can hold any bytes. Columns read as the
// exact bytes the server sends.
class Statement {
public:
    // Prepares `sql`, reading its metadata in `transaction`; a statement the
    // server refuses fails with its message. Every failure of the statement
    // is a DatabaseError naming its text.
    Statement(Attachment &attachment, Transaction &transaction, const QByteArray &sql);
    // Frees the statement (and its cursor); a failure (the connection gone)
    // is swallowed.
    ~Statement();

    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Runs the statement in `transaction` with one value (nullopt: null) for
    // each parameter. A query's rows are then read with fetch() through a
    // cursor open in that transaction; executing again abandons any rows not
    // yet read.
    void execute(Transaction &transaction, const QList<std::optional<QByteArray>> &parameters = {});
    // Runs the statement's text compiled anew, against its tables as they
    // stand now (their triggers, constraints and defaults of this moment,
    // which a statement compiled earlier does not see), with the parameters
    // and columns this preparation described: one request, as execute()
    // is. Not for a query; a RETURNING row is then read with fetch().
    void executeCompiledAnew(Transaction &transaction, const QList<std::optional<QByteArray>> &parameters);
    // Moves to the next row of the last execution; false after the last one
    // (and for a statement that returns no rows). The cursor closes after
    // the last row.
    bool fetch();
    // Abandons the rows of the last execution not yet read. The server closes
    // a transaction's cursors when it ends, so a cursor still open must be
    // closed before the transaction it was opened in ends.
    void closeCursor();

    int columnCount() const noexcept { return m_row->columnCount(); }
    // The column's name as the statement gives it (its alias, if any).
    QByteArray columnName(int column) const;
    // The column's value in the current row; nullopt for a null.
    std::optional<QByteArray> value(int column) const;
    // Whether the column is fixed-length text (CHAR, read padded).
    bool isFixedLength(int column) const;

    // Rows inserted, updated and deleted by the last execution; one more
    // question to the server.
    qint64 rowsAffected() const;

private:
    void prepare(Transaction &transaction);
    // Throws the DatabaseError the request `status` tells of, if any.
    void check(const FirebirdStatus &status) const;
    void checkColumn(int column) const;

    Attachment &m_attachment;
    const QByteArray m_sql;
    isc_stmt_handle m_handle = 0;
    // Asked once, at preparation.
    int m_type = 0;
    std::unique_ptr<ParameterBuffer> m_parameters;
    std::unique_ptr<RowBuffer> m_row;
    bool m_cursorOpen = false;
    // A statement that returns one row without a cursor (a procedure call,
    // an insert with RETURNING) gets it with the execution.
    bool m_rowWaiting = false;
    bool m_onRow = false;
};

} // namespace dravik
