#include "data/TSQLDataSet.h"

#include "data/SelectedTable.h"
#include "data/Statement.h"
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

} // namespace

TableData TSQLDataSet::fetchAll() const
{
    TSQLConnection &connection = this->connection();
    Transaction transaction = connection.startReadTransaction();
    Statement statement(connection.attachment(), transaction, statementText());
    statement.execute(transaction);

    TableData table;
    QList<bool> trimmed;
    const bool trimChar = connection.options().trimChar;
    for (int column = 0; column < statement.columnCount(); ++column) {
        table.columnNames << statement.columnName(column);
        trimmed << (trimChar && statement.isFixedLength(column));
    }
    while (statement.fetch()) {
        RowValues row;
        row.reserve(statement.columnCount());
        for (int column = 0; column < statement.columnCount(); ++column) {
            FieldValue value = statement.value(column);
            // "Trim Char" drops the padding of fixed-length values; the
            // server pads them again when it compares, so the row is still
            // found by its values as read.
            if (value && trimmed[column])
                value->truncate(trailingBlanksStart(*value));
            row << std::move(value);
        }
        table.rows << row;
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
