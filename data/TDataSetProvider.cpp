#include "data/TDataSetProvider.h"

#include "data/ChangeStatement.h"
#include "data/SendScope.h"
#include "data/TSQLConnection.h"
#include "data/TSQLDataSet.h"
#include "errors/Errors.h"

namespace dravik {

namespace {

// An insert of values adds its one row or fails, so only an update or a
// delete asks the server how many rows it found.
void send(SendScope &scope, const ChangeStatement &change, RowChange::Kind kind)
{
    if (kind == RowChange::Kind::Inserted) {
        scope.execute(change.sql, change.parameters);
        return;
    }
    const qint64 rows = scope.executeCountingRows(change.sql, change.parameters);
    if (rows == 0)
        throw DravikError(QStringLiteral("Record not found or changed by another user"));
    if (rows > 1)
        throw DravikError(QStringLiteral("Update affected more than 1 record."));
}

bool holdsRow(TSQLConnection &connection, const QByteArray &table, const QList<QByteArray> &columnNames,
              const RowValues &values)
{
    const ChangeStatement lookup = ChangeStatement::rowHolding(table, columnNames, values);
    return connection.readFirst(lookup.sql, lookup.parameters).values.has_value();
}

// Whether the table shows every change made: an inserted row is there with
// every value sent; an updated one is there with its new values and no row
// is left as it was read; a deleted one is left nowhere. Looked up once the
// connection is back, after a commit whose answer was lost.
bool allLanded(TSQLConnection &connection, const QByteArray &table, const QList<QByteArray> &columnNames,
               const QList<RowChange> &changes)
{
    for (const RowChange &change : changes) {
        switch (change.kind) {
        case RowChange::Kind::Inserted:
            if (!holdsRow(connection, table, columnNames, change.current))
                return false;
            break;
        case RowChange::Kind::Modified:
            if (change.current == change.original)
                break;
            if (!holdsRow(connection, table, columnNames, change.current)
                || holdsRow(connection, table, columnNames, change.original))
                return false;
            break;
        case RowChange::Kind::Deleted:
            if (holdsRow(connection, table, columnNames, change.original))
                return false;
            break;
        }
    }
    return true;
}

} // namespace

TDataSetProvider::TDataSetProvider(QObject *owner) : RecordSource(owner) {}

TableData TDataSetProvider::fetch()
{
    return requiredDataSet().fetchAll();
}

void TDataSetProvider::applyUpdates(const QList<RowChange> &changes, const QList<QByteArray> &columnNames)
{
    if (changes.isEmpty())
        return;
    TSQLDataSet &dataSet = requiredDataSet();
    const QByteArray table = dataSet.tableName();
    QList<std::pair<ChangeStatement, RowChange::Kind>> statements;
    for (const RowChange &change : changes) {
        if (std::optional<ChangeStatement> statement = ChangeStatement::forChange(table, columnNames, change))
            statements.emplace_back(*std::move(statement), change.kind);
    }
    if (statements.isEmpty())
        return;

    try {
        dataSet.connection().send([statements = std::move(statements)](SendScope &scope) {
            for (const auto &[statement, kind] : statements)
                send(scope, statement, kind);
        });
    } catch (const CommitUnanswered &) {
        bool landed = false;
        try {
            landed = allLanded(dataSet.connection(), table, columnNames, changes);
        } catch (const DravikError &) {
            throw DravikError(
                QStringLiteral("The connection to the server was lost while saving; whether the row was saved is not known."));
        }
        if (!landed)
            throw;
        emit savedThoughConnectionLost();
    }
}

TSQLDataSet &TDataSetProvider::requiredDataSet() const
{
    if (!m_dataSet)
        throw DravikError(QStringLiteral("Missing DataSet property"));
    return *m_dataSet;
}

} // namespace dravik
