#pragma once

#include "data/RecordSource.h"
#include "data/StatementCache.h"

#include <QPointer>

namespace dravik {

class TSQLConnection;
class TSQLDataSet;

// A provider: reads its source query's rows for a cache, and writes the
// cache's changes back to the table the query selects from, one statement a
// change, each of which must find exactly the row as it was read. The
// statements it sends stay prepared for the next send of the same text until
// the connection closes.
class TDataSetProvider : public RecordSource {
    Q_OBJECT
public:
    explicit TDataSetProvider(QObject *owner);

    void setDataSet(TSQLDataSet *dataSet) { m_dataSet = dataSet; }
    TSQLDataSet *dataSet() const { return m_dataSet; }

    // Every row of the source query, in its order.
    TableData fetch() override;
    // Sends `changes` in order in one transaction: the connection's explicit
    // one when it has one (left for its owner to commit), else one of the
    // send's own, committed at the end. A statement that finds no row fails
    // with "Record not found or changed by another user", one that finds
    // several with "Update affected more than 1 record."; at the first
    // failure what the send wrote is undone and the failure rethrown.
    // Nothing at all happens for no changes.
    void applyUpdates(const QList<RowChange> &changes, const QList<QByteArray> &columnNames) override;

private:
    TSQLDataSet &requiredDataSet() const;
    // Has the statements freed when `connection` closes; those of another
    // connection go at once.
    void releaseStatementsOnClosing(TSQLConnection &connection);

    TSQLDataSet *m_dataSet = nullptr;
    // The connection whose closing lets go of the statements.
    QPointer<TSQLConnection> m_statementsConnection;
    StatementCache m_statements;
};

} // namespace dravik
