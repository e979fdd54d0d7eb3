#pragma once

#include "data/RowValues.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <memory>

namespace dravik {

class Statement;
class TSQLConnection;
class Transaction;

// A query component: a statement given at run time, run with its parameters
// on the connection in a short read transaction of its own, which never
// counts as the connection's active transaction. It stays open on its first
// row until it is closed or opened again.
class TSQLQuery : public QObject {
    Q_OBJECT
public:
    explicit TSQLQuery(QObject *owner);
    ~TSQLQuery() override;

    // The query closes when the connection does.
    void setSQLConnection(TSQLConnection *connection);
    // Closes the query and gives it another statement.
    void setSQL(const QByteArray &sql);

    // Runs the statement with one value for each parameter and moves to its
    // first row; throws DravikError with the server's message.
    void open(const RowValues &parameters);
    void close() noexcept;
    bool active() const noexcept { return m_statement != nullptr; }
    // No row: the statement returned none.
    bool eof() const noexcept { return !m_onRow; }
    // The current row's value of `column`; null at eof.
    FieldValue fieldValue(const QByteArray &column) const;

private:
    QPointer<TSQLConnection> m_connection;
    QByteArray m_sql;
    // Declared in this order so that the statement goes before its
    // transaction.
    std::unique_ptr<Transaction> m_transaction;
    std::unique_ptr<Statement> m_statement;
    bool m_onRow = false;
};

} // namespace dravik
