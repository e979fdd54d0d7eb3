#pragma once

#include "cache_storage/RowValues.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <memory>

namespace dravik {

class Statement;
class TSQLConnection;

// A query component: a statement given at run time, run with its parameters
// in the connection's standing read transaction, which never counts as the
// connection's active transaction. The statement is prepared when the query
// first opens and kept for the next opens for as long as its text and its
// connection stay the same (and the connection stays open). The query stays
// open on its first row until it is closed or opened again.
class TSQLQuery : public QObject {
    Q_OBJECT
public:
    explicit TSQLQuery(QObject *owner);
    ~TSQLQuery() override;

    // Closes the query and lets go of its statement; the query closes when
    // the connection does.
    void setSQLConnection(TSQLConnection *connection);
    // Closes the query and gives it another statement; the same text again
    // keeps the statement prepared.
    void setSQL(const QByteArray &sql);

    // Runs the statement with one value for each parameter and moves to its
    // first row; throws DravikError with the server's message.
    void open(const RowValues &parameters);
    void close() noexcept;
    bool active() const noexcept { return m_active; }
    // No row: the statement returned none.
    bool eof() const noexcept { return !m_onRow; }
    // The current row's value of `column`; null at eof.
    FieldValue fieldValue(const QByteArray &column) const;

private:
    // Closes the query and frees its statement.
    void release() noexcept;

    QPointer<TSQLConnection> m_connection;
    QByteArray m_sql;
    std::unique_ptr<Statement> m_statement;
    bool m_active = false;
    bool m_onRow = false;
};

} // namespace dravik
