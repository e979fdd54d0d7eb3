#include "data/TSQLDataSet.h"

#include "data/SelectedTable.h"
#include "data/TSQLConnection.h"
#include "errors/Errors.h"

namespace dravik {

TSQLDataSet::TSQLDataSet(QObject *owner) : QObject(owner) {}

void TSQLDataSet::setCommandText(const QStringList &lines)
{
    m_commandText = lines;
    // The kept name came from the old lines; tableName() works it out again.
    m_tableName.reset();
}

TSQLConnection &TSQLDataSet::connection() const
{
    if (!m_connection)
        throw DravikError(QStringLiteral("Missing SQLConnection property"));
    return *m_connection;
}

TableData TSQLDataSet::fetchAll() const { return connection().readAll(statementText(m_commandText)); }

QByteArray TSQLDataSet::tableName() const
{
    if (!m_tableName)
        m_tableName = selectedTable(statementText(m_commandText));
    return *m_tableName;
}

QByteArray TSQLDataSet::statementText(const QStringList &lines) { return lines.join(QLatin1Char('\n')).toUtf8(); }

} // namespace dravik
