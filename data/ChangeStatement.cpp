#include "data/ChangeStatement.h"

#include "errors/Errors.h"
#include "firebird_client/SqlIdentifier.h"

#include <QByteArrayList>

namespace dravik {

namespace {

void checkWidth(const RowValues &values, const QList<QByteArray> &columnNames)
{
    if (values.size() != columnNames.size())
        throw DravikError(
            QStringLiteral("A changed row has %1 values for %2 columns").arg(values.size()).arg(columnNames.size()));
}

// "where A = ? and B is null …" for the row as read, with its parameters
// appended to `parameters`.
QByteArray rowAsRead(const QList<QByteArray> &columnNames, const RowValues &original, QList<FieldValue> &parameters)
{
    QByteArrayList conditions;
    for (qsizetype column = 0; column < columnNames.size(); ++column) {
        const QByteArray name = sqlIdentifier(columnNames[column]);
        // In SQL a comparison with null is never true, so a null as read needs a condition of its
        // own, and that one adds no parameter.
        if (original[column]) {
            conditions << name + " = ?";
            parameters << original[column];
        } else {
            conditions << name + " is null";
        }
    }
    return " where " + conditions.join(" and ");
}

// " returning A, B, …": every column as the table stored it.
QByteArray returningEveryColumn(const QList<QByteArray> &columnNames)
{
    QByteArrayList names;
    for (const QByteArray &name : columnNames)
        names << sqlIdentifier(name);
    return " returning " + names.join(", ");
}

// Names only the columns given a value, so the table's defaults fill in
// the others, and takes the row back as the table stored it.
ChangeStatement insertOf(const QByteArray &table, const QList<QByteArray> &columnNames, const RowValues &current)
{
    ChangeStatement statement;
    QByteArrayList names;
    QByteArrayList markers;
    for (qsizetype column = 0; column < columnNames.size(); ++column) {
        const QByteArray name = sqlIdentifier(columnNames[column]);
        if (!current[column])
            continue;
        names << name;
        markers << "?";
        statement.parameters << current[column];
    }
    statement.sql = "insert into " + table;
    statement.sql += names.isEmpty() ? QByteArray(" default values")
                                     : " (" + names.join(", ") + ") values (" + markers.join(", ") + ")";
    statement.sql += returningEveryColumn(columnNames);
    return statement;
}

std::optional<ChangeStatement> updateOf(const QByteArray &table, const QList<QByteArray> &columnNames,
                                        const RowChange &change)
{
    ChangeStatement statement;
    QByteArrayList assignments;
    for (qsizetype column = 0; column < columnNames.size(); ++column) {
        if (change.current[column] == change.original[column])
            continue;
        assignments << sqlIdentifier(columnNames[column]) + " = ?";
        statement.parameters << change.current[column];
    }
    if (assignments.isEmpty())
        return std::nullopt;
    statement.sql = "update " + table + " set " + assignments.join(", ");
    statement.sql += rowAsRead(columnNames, change.original, statement.parameters);
    // A constant comes back as null when the update found no row.
    statement.sql += returningEveryColumn(columnNames) + ", 1";
    statement.foundColumn = true;
    return statement;
}

ChangeStatement deleteOf(const QByteArray &table, const QList<QByteArray> &columnNames, const RowValues &original)
{
    ChangeStatement statement;
    statement.sql = "delete from " + table + rowAsRead(columnNames, original, statement.parameters) + " returning 1";
    statement.foundColumn = true;
    return statement;
}

} // namespace

std::optional<ChangeStatement> ChangeStatement::forChange(const QByteArray &table, const QList<QByteArray> &columnNames,
                                                          const RowChange &change)
{
    const QByteArray tableText = sqlIdentifier(table);
    switch (change.kind) {
    case RowChange::Kind::Inserted:
        checkWidth(change.current, columnNames);
        return insertOf(tableText, columnNames, change.current);
    case RowChange::Kind::Modified:
        checkWidth(change.original, columnNames);
        checkWidth(change.current, columnNames);
        return updateOf(tableText, columnNames, change);
    case RowChange::Kind::Deleted:
        checkWidth(change.original, columnNames);
        return deleteOf(tableText, columnNames, change.original);
    }
    // Reached only if the kind is none of the enumerators.
    return std::nullopt;
}

ChangeStatement ChangeStatement::rowHolding(const QByteArray &table, const QList<QByteArray> &columnNames,
                                            const RowValues &values)
{
    checkWidth(values, columnNames);
    QByteArrayList names;
    QByteArrayList conditions;
    ChangeStatement lookup;
    for (qsizetype column = 0; column < columnNames.size(); ++column) {
        const QByteArray name = sqlIdentifier(columnNames[column]);
        names << name;
        conditions << name + " is not distinct from ?";
        lookup.parameters << values[column];
    }
    lookup.sql = "select " + names.join(", ") + " from " + sqlIdentifier(table);
    if (!conditions.isEmpty())
        lookup.sql += " where " + conditions.join(" and ");
    lookup.sql += " rows 1";
    return lookup;
}

} // namespace dravik
