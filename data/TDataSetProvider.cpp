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

} // namespace

TDataSetProvider::TDataSetProvider(QObject *owner) : RecordSource(owner) {}

TableData TDataSetProvider::fetch()
{
    return requiredDataSet().fetchAll();
}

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

    QList<RowValues> stored;
    SendScope scope = dataSet.connection().beginSend();
    for (const auto &[statement, kind] : statements)
        send(scope, statement, kind, stored);
    scope.commit();
    return stored;
}

TSQLDataSet &TDataSetProvider::requiredDataSet() const
{
    if (!m_dataSet)
        throw DravikError(QStringLiteral("Missing DataSet property"));
    return *m_dataSet;
}

} // namespace dravik
