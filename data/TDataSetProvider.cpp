#include "data/TDataSetProvider.h"

#include "data/ChangeStatement.h"
#include "data/SendScope.h"
#include "data/TSQLConnection.h"
#include "data/TSQLDataSet.h"
#include "errors/Errors.h"

namespace dravik {

namespace {

// An insert of values adds its one row or fails, so only an update or a
// delete asks the server how many rows it found. An insert's row as stored
// goes to `stored`.
void send(SendScope &scope, const ChangeStatement &change, RowChange::Kind kind, QList<RowValues> &stored)
{
    if (kind == RowChange::Kind::Inserted) {
        stored << scope.executeReturningRow(change.sql, change.parameters);
        return;
    }
    const qint64 rows = scope.executeCountingRows(change.sql, change.parameters);
    if (rows == 0)
        throw DravikError(QStringLiteral("Record not found or changed by another user"));
    if (rows > 1)
        throw DravikError(QStringLiteral("Update affected more than 1 record."));
}

// The first row of `table` holding `values` (see
// ChangeStatement::rowHolding), all of its columns; nullopt when none does.
std::optional<RowValues> rowHolding(TSQLConnection &connection, const QByteArray &table,
                                    const QList<QByteArray> &columnNames, const RowValues &values,
                                    bool onlyValuesGiven = false)
{
    const ChangeStatement lookup = ChangeStatement::rowHolding(table, columnNames, values, onlyValuesGiven);
    return connection.readFirst(lookup.sql, lookup.parameters).values;
}

// Whether the table shows every change made: an inserted row is there with
// every value sent (its row as found goes to `stored`); an updated one is
// there with its new values and no row is left as it was read; a deleted
// one is left nowhere. Looked up once the connection is back, after a
// commit whose answer was lost.
bool allLanded(TSQLConnection &connection, const QByteArray &table, const QList<QByteArray> &columnNames,
               const QList<RowChange> &changes, QList<RowValues> &stored)
{
    for (const RowChange &change : changes) {
        switch (change.kind) {
        case RowChange::Kind::Inserted: {
            // An insert names only the columns that have a value.
            std::optional<RowValues> found = rowHolding(connection, table, columnNames, change.current, true);
            if (!found)
                return false;
            stored << *std::move(found);
            break;
        }
        case RowChange::Kind::Modified:
            if (change.current == change.original)
                break;
            if (!rowHolding(connection, table, columnNames, change.current) ||
                rowHolding(connection, table, columnNames, change.original))
                return false;
            break;
        case RowChange::Kind::Deleted:
            if (rowHolding(connection, table, columnNames, change.original))
                return false;
            break;
        }
    }
    return true;
}

} // namespace

TDataSetProvider::TDataSetProvider(QObject *owner) : RecordSource(owner) {}

TableData TDataSetProvider::fetch() { return requiredDataSet().fetchAll(); }

QList<RowValues> TDataSetProvider::applyUpdates(const QList<RowChange> &changes, const QList<QByteArray> &columnNames)
{
    if (changes.isEmpty())
        return {};
    TSQLDataSet &dataSet = requiredDataSet();
    const QByteArray table = dataSet.tableName();
    QList<std::pair<ChangeStatement, RowChange::Kind>> statements;
    for (const RowChange &change : changes) {
        if (std::optional<ChangeStatement> statement = ChangeStatement::forChange(table, columnNames, change))
            statements.emplace_back(*std::move(statement), change.kind);
    }
    if (statements.isEmpty())
        return {};

    // The rows stored are the send's own until it has run: a send left
    // behind writes only there.
    auto stored = std::make_shared<QList<RowValues>>();
    try {
        dataSet.connection().send([statements = std::move(statements), stored](SendScope &scope) {
            stored->clear();
            for (const auto &[statement, kind] : statements)
                send(scope, statement, kind, *stored);
        });
    } catch (const CommitUnanswered &) {
        QList<RowValues> found;
        bool landed = false;
        try {
            landed = allLanded(dataSet.connection(), table, columnNames, changes, found);
        } catch (const DravikError &) {
            //: Shown in the error box, which ends a text closing on a letter or ideograph with ".".
            throw DravikError(
                tr("The connection to the server was lost while saving; whether the row was saved is not known."));
        }
        if (!landed)
            throw;
        emit savedThoughConnectionLost();
        return found;
    }
    return *stored;
}

TSQLDataSet &TDataSetProvider::requiredDataSet() const
{
    if (!m_dataSet)
        throw DravikError(QStringLiteral("Missing DataSet property"));
    return *m_dataSet;
}

} // namespace dravik
