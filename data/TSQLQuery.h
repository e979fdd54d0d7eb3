#pragma once

#include "cache_storage/RowValues.h"
#include "data/QueryRow.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

namespace dravik {

class TSQLConnection;

// A query component: a statement given at run time, run with its parameters
// as a lookup of its connection (see TSQLConnection::readFirst), which keeps
// the statement prepared for the next run of the same text. The query stays
// open on its first row until it is closed or opened again, and closes when
// the connection does.
class TSQLQuery : public QObject {
    Q_OBJECT
public:
    explicit TSQLQuery(QObject *owner);

    // Closes the query.
    void setSQLConnection(TSQLConnection *connection);
    // Closes the query and gives it another statement.
    void setSQL(const QByteArray &sql);

    // Runs the statement with one value for each parameter and moves to its
    // first row; throws DravikError with the server's message.
    void open(const RowValues &parameters);
    void close() noexcept;
    bool active() const noexcept { return m_active; }
    // No row: the statement returned none.
    bool eof() const noexcept { return !m_row.values; }
    // The current row's value of `column` (its name, in any case); null at
    // eof.
    FieldValue fieldValue(const QByteArray &column) const;

private:
    QPointer<TSQLConnection> m_connection;
    QByteArray m_sql;
    QueryRow m_row;
    bool m_active = false;
};

} // namespace dravik
