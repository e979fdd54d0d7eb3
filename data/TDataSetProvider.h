#pragma once

#include "data/RecordSource.h"

#include <optional>

namespace dravik {

class TSQLDataSet;

// A provider: reads its source query's rows for a cache, and turns the
// cache's changes into statements against the table the query selects from,
// one statement a change, each of which must find exactly the row as it was
// read. Its source query's connection runs them.
class TDataSetProvider : public RecordSource {
    Q_OBJECT
public:
    explicit TDataSetProvider(QObject *owner);

    void setDataSet(TSQLDataSet *dataSet) { m_dataSet = dataSet; }
    TSQLDataSet *dataSet() const { return m_dataSet; }

    // Every row of the source query, in its order.
    TableData fetch() override;
    // Sends `changes` in order in one send of the connection (see
    // SendScope): within its explicit transaction when it has one (left for
    // its owner to commit), else in one of the send's own, committed at the
    // end. A statement that finds no row fails with "Record not found or
    // changed by another user", one that finds several with "Update
    // affected more than 1 record."; at the first failure what the send
    // wrote is undone and the failure rethrown. Nothing at all happens for
    // no changes. Each insert and update gives its row back as the table
    // stored it (its triggers and defaults applied), with the execution
    // itself; every statement is compiled against the table as it stands
    // when it is sent.
    // When the link is lost after the commit was asked for, the table is
    // looked up on a new attachment for the rows it gave back: changes
    // found there count as saved (savedThoughConnectionLost() tells so),
    // changes not found fail with the loss once the lost link can carry
    // their commit no more (TSQLConnection::waitForLostLinks()), and a
    // server still out of reach, or that wait given up, fails with
    // SaveOutcomeUnknown, "The connection to the server
    // was lost while saving; whether the row was saved is not known.": the
    // changes are kept for settleUnknownSave().
    QList<RowValues> applyUpdates(const QList<RowChange> &changes, const QList<QByteArray> &columnNames) override;
    // Looks up the changes whose save is not known as a lost commit's
    // answer is; found, savedThoughConnectionLost() tells so.
    std::optional<QList<RowValues>> settleUnknownSave() override;

signals:
    // A save whose commit went unanswered was found in the table.
    void savedThoughConnectionLost();

private:
    TSQLDataSet &requiredDataSet() const;

    TSQLDataSet *m_dataSet = nullptr;
    // The changes of a send not known to have landed, with the rows the
    // table gave back for them.
    struct UnknownSave {
        QByteArray table;
        QList<QByteArray> columnNames;
        QList<RowChange> changes;
        QList<RowValues> stored;
    };
    std::optional<UnknownSave> m_unknown;
};

} // namespace dravik
