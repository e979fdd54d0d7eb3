#pragma once

#include "cache_storage/TableData.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace dravik {

class TSQLConnection;

// A source query: its command text runs on its connection and hands back the
// whole result, every value as the bytes the server sent. It keeps no rows
// itself; whoever asks keeps them.
class TSQLDataSet : public QObject {
    Q_OBJECT
public:
    explicit TSQLDataSet(QObject *owner);

    void setSQLConnection(TSQLConnection *connection) { m_connection = connection; }
    TSQLConnection *sqlConnection() const { return m_connection; }
    // The statement, one line an entry; the lines are joined by line breaks.
    void setCommandText(const QStringList &lines);
    const QStringList &commandText() const { return m_commandText; }

    // The connection set; throws "Missing SQLConnection property" when none is.
    TSQLConnection &connection() const;

    // Runs the command text as one read of the connection (see
    // TSQLConnection::readAll) and returns the columns as the server names
    // them and every row in the order the statement gives. A failure (table
    // missing, no rights) throws DatabaseError with the server's text.
    TableData fetchAll() const;
    // The statement `lines` of command text make, as the connection runs it.
    static QByteArray statementText(const QStringList &lines);
    // The table the command text selects from, as the server keeps its name;
    // found in the text the first time it is asked for.
    QByteArray tableName() const;

private:
    TSQLConnection *m_connection = nullptr;
    QStringList m_commandText;
    mutable std::optional<QByteArray> m_tableName;
};

} // namespace dravik
