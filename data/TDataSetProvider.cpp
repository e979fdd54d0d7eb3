#include "data/TDataSetProvider.h"

#include "data/ChangeStatement.h"
#include "data/SendScope.h"
#include "data/TSQLConnection.h"
#include "data/TSQLDataSet.h"
#include "errors/Errors.h"

#include <ibase.h>

namespace dravik {

namespace {

// The server's refusal of an update or a delete with RETURNING that finds
// more than one row.
constexpr qint64 severalRowsFound = isc_sing_select_err;

// Sends one change; an insert's or update's row as stored goes to
// `stored`.
void send(SendScope &scope, const ChangeStatement &change, RowChange::Kind kind, QList<RowValues> &stored)
{
    RowValues row;
    try {
        row = scope.executeCompiledAnew(change.sql, change.parameters);
    } catch (const DatabaseError &refusal) {
        if (change.foundColumn && refusal.errorCodes().contains(severalRowsFound))
            throw DravikError(QStringLiteral("Update affected more than 1 record."));
        throw;
    }
    if (change.foundColumn && !row.takeLast())
        throw DravikError(QStringLiteral("Record not found or changed by another user"));
    if (kind != RowChange::Kind::Deleted)
        stored << std::move(row);
}

// The first row of `table` holding `values` (see
// ChangeStatement::rowHolding), all of its columns; nullopt when none does.
std::optional<RowValues> rowHolding(TSQLConnection &connection, const QByteArray &table,
                                    const QList<QByteArray> &columnNames, const RowValues &values)
{
    const ChangeStatement lookup = ChangeStatement::rowHolding(table, columnNames, values);
    return connection.readFirst(lookup.sql, lookup.parameters).values;
}

// Whether the table shows every change made, by the rows the table gave
// back for them (`stored`, one for each insert and update, which came
// before the commit was asked for): each such row is there, an updated row
// as it was read is there no more (unless the table stored it unchanged),
// and a deleted one is left nowhere. Looked up once the connection is
// back, after a commit whose answer was lost.
bool allLanded(TSQLConnection &connection, const QByteArray &table, const QList<QByteArray> &columnNames,
               const QList<RowChange> &changes, const QList<RowValues> &stored)
{
    qsizetype nextStored = 0;
    for (const RowChange &change : changes) {
        if (change.kind == RowChange::Kind::Deleted) {
            if (rowHolding(connection, table, columnNames, change.original))
                return false;
            continue;
        }
        const RowValues &row = stored.at(nextStored++);
        if (change.kind == RowChange::Kind::Modified && change.current == change.original)
            continue;
        if (!rowHolding(connection, table, columnNames, row))
            return false;
        if (change.kind == RowChange::Kind::Modified && row != change.original &&
            rowHolding(connection, table, columnNames, change.original))
            return false;
    }
    return true;
}

// allLanded(), for good: a change not found may still land while its
// commit's request can reach the server on the link lost (sent again once
// the link is back, or unread at a stopped server), so once that can no
// longer happen the table is looked at again.
bool landedForGood(TSQLConnection &connection, const QByteArray &table, const QList<QByteArray> &columnNames,
                   const QList<RowChange> &changes, const QList<RowValues> &stored)
{
    if (allLanded(connection, table, columnNames, changes, stored))
        return true;
    return connection.waitForLostLinks() && allLanded(connection, table, columnNames, changes, stored);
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
    // A modified row whose values are those read sends nothing and stays
    // as it is.
    QList<std::pair<std::optional<ChangeStatement>, RowChange>> statements;
    bool anySent = false;
    for (const RowChange &change : changes) {
        statements.emplace_back(ChangeStatement::forChange(table, columnNames, change), change);
        anySent = anySent || statements.back().first;
    }
    // Only unchanged rows: each stays as it was read.
    if (!anySent) {
        QList<RowValues> asTheyAre;
        for (const RowChange &change : changes)
            asTheyAre << change.current;
        return asTheyAre;
    }

    // The rows stored are the send's own until it has run: a send left
    // behind writes only there. Once the commit was asked for, they are
    // complete, and nothing writes them any more.
    auto stored = std::make_shared<QList<RowValues>>();
    try {
        dataSet.connection().send([statements = std::move(statements), stored](SendScope &scope) {
            stored->clear();
            for (const auto &[statement, change] : statements) {
                if (statement)
                    send(scope, *statement, change.kind, *stored);
                else if (change.kind == RowChange::Kind::Modified)
                    *stored << change.current;
            }
        });
    } catch (const CommitUnanswered &) {
        bool landed = false;
        try {
            landed = landedForGood(dataSet.connection(), table, columnNames, changes, *stored);
        } catch (const DravikError &) {
            m_unknown = UnknownSave{table, columnNames, changes, *stored};
            //: Shown in the error box, which ends a text closing on a letter or ideograph with ".".
            throw SaveOutcomeUnknown(
                tr("The connection to the server was lost while saving; whether the row was saved is not known."));
        }
        if (!landed)
            throw;
        emit savedThoughConnectionLost();
    }
    return *stored;
}

std::optional<QList<RowValues>> TDataSetProvider::settleUnknownSave()
{
    if (!m_unknown)
        return std::nullopt;
    const bool landed = landedForGood(requiredDataSet().connection(), m_unknown->table, m_unknown->columnNames,
                                      m_unknown->changes, m_unknown->stored);
    UnknownSave settled = *std::exchange(m_unknown, std::nullopt);
    if (!landed)
        return std::nullopt;
    emit savedThoughConnectionLost();
    return std::move(settled.stored);
}

TSQLDataSet &TDataSetProvider::requiredDataSet() const
{
    if (!m_dataSet)
        throw DravikError(QStringLiteral("Missing DataSet property"));
    return *m_dataSet;
}

} // namespace dravik
