#pragma once

#include "cache_storage/RowValues.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

namespace dravik::testing {

// How a test shows a value: its bytes, or "(null)".
inline QByteArray shown(const FieldValue &value) { return value ? *value : QByteArray("(null)"); }

// Every row `sql` returns, each as its shown() values.
inline QList<QByteArrayList> rowsOf(Attachment &attachment, Transaction &transaction, const QByteArray &sql,
                                    const RowValues &parameters = {})
{
    Statement statement(attachment, transaction, sql);
    statement.execute(transaction, parameters);
    QList<QByteArrayList> rows;
    while (statement.fetch()) {
        QByteArrayList row;
        for (int column = 0; column < statement.columnCount(); ++column)
            row << shown(statement.value(column));
        rows << row;
    }
    return rows;
}

// Runs `sql` once in a transaction of its own on `attachment` and commits.
inline void runCommitted(Attachment &attachment, const QByteArray &sql, const RowValues &parameters = {})
{
    Transaction transaction(attachment, {});
    Statement(attachment, transaction, sql).execute(transaction, parameters);
    transaction.commit();
}

} // namespace dravik::testing
