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

TableData TSQLDataSet::fetchAll() const
{
    TSQLConnection &connection = this->connection();
    Transaction transaction = connection.startReadTransaction();
    Statement statement(connection.attachment(), transaction, statementText());
    statement.execute();

    TableData table;
    for (int column = 0; column < statement.columnCount(); ++column)
        table.columnNames << statement.columnName(column);
    while (statement.fetch()) {
        RowValues row;
        row.reserve(statement.columnCount());
        for (int column = 0; column < statement.columnCount(); ++column)
            row << statement.value(column);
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
