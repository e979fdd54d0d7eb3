#include "data/TSQLDataSet.h"

#include "data/SelectedTable.h"
#include "firebird_client/Statement.h"
#include "data/TSQLConnection.h"
#include "errors/Errors.h"

namespace dravik {

TSQLDataSet::TSQLDataSet(QObject *owner) : QObject(owner) {}

TSQLConnection &TSQLDataSet::connection() const
{
    if (!m_connection)
        throw DravikError(QStringLiteral("Missing SQLConnection property"));
    return *m_connection;
}

namespace {

qsizetype trailingBlanksStart(const QByteArray &value)
{
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1) == ' ')
        --end;
    return end;
}

// The whole result is read as the table stood when the read began. In read
// committed a long read sees each row as it is when the read reaches it, so
// a row another user moves from a place not yet read to one already passed
// (an earlier year or month) is not read at all.
TransactionOptions wholeTableRead()
{
    TransactionOptions options;
    options.isolation = TransactionOptions::Isolation::Snapshot;
    options.readOnly = true;
    return options;
}

} // namespace

TableData TSQLDataSet::fetchAll() const
{
    TSQLConnection &connection = this->connection();
    Transaction transaction(connection.attachment(), wholeTableRead());
    Statement statement(connection.attachment(), transaction, statementText());
    statement.execute(transaction);

    TableData table;
    QList<bool> trimmed;
    const bool trimChar = connection.options().trimChar;
    for (int column = 0; column < statement.columnCount(); ++column) {
        table.columnNames << statement.columnName(column);
        trimmed << (trimChar && statement.isFixedLength(column));
    }
    // Each row goes straight into the packed rows; the one list of values
    // is reused from row to row.
    table.rows = PackedRows(statement.columnCount());
    RowValues row;
    row.reserve(statement.columnCount());
    while (statement.fetch()) {
        row.clear();
        for (int column = 0; column < statement.columnCount(); ++column) {
            FieldValue value = statement.value(column);
            // "Trim Char" drops the padding of fixed-length values; the
            // server pads them again when it compares, so the row is still
            // found by its values as read.
            if (value && trimmed[column])
                value->truncate(trailingBlanksStart(*value));
            row << std::move(value);
        }
        table.rows.append(row);
    }
    // The read's transaction ends here; it changed nothing to keep.
    return table;
}

QByteArray TSQLDataSet::tableName() const
{
    return selectedTable(statementText());
}

QByteArray TSQLDataSet::statementText() const
{
    return m_commandText.join(QLatin1Char('\n')).toUtf8();
}

} // namespace dravik
