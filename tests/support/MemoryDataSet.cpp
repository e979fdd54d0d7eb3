#include "MemoryDataSet.h"

#include "data/RecordSource.h"
#include "data/TextCodec.h"
#include "data_aware/TField.h"
#include "support/TableRows.h"

namespace dravik::testing {

// The table behind a MemoryDataSet: its rows, and every change sent to it
// applied in order.
class MemoryTable : public RecordSource {
public:
    using RecordSource::RecordSource;

    TableData fetch() override
    {
        ++fetches;
        return packed(table);
    }

    // A table without defaults or triggers: a row is stored as given.
    QList<RowValues> applyUpdates(const QList<RowChange> &changes, const QList<QByteArray> &) override
    {
        QList<RowValues> stored;
        for (const RowChange &change : changes) {
            const qsizetype at = table.rows.indexOf(change.original);
            switch (change.kind) {
            case RowChange::Kind::Inserted:
                table.rows.append(change.current);
                stored << change.current;
                break;
            case RowChange::Kind::Modified:
                table.rows[at] = change.current;
                stored << change.current;
                break;
            case RowChange::Kind::Deleted:
                table.rows.removeAt(at);
                break;
            }
        }
        return stored;
    }

    TableRows table;
    int fetches = 0;
};

MemoryDataSet::MemoryDataSet(QObject *owner, const QList<MemoryField> &fields)
    : TClientDataSet(owner), m_table(new MemoryTable(owner))
{
    m_table->setObjectName(QStringLiteral("MemoryTable"));
    setProvider(m_table);
    setTextCodec(TextCodec("UTF8"));
    for (const MemoryField &declared : fields) {
        auto *field = new TStringField(declared.name, declared.size, this);
        field->setDisplayLabel(declared.displayLabel);
        m_table->table.columnNames << declared.name.toUtf8();
    }
    setAfterPost([](TClientDataSet &dataSet) { dataSet.applyUpdates(); });
    setAfterDelete([](TClientDataSet &dataSet) { dataSet.applyUpdates(); });
}

void MemoryDataSet::addRow(const QStringList &values)
{
    RowValues row;
    // Missing values are stored as empty text, and values beyond the last column are dropped.
    for (qsizetype column = 0; column < m_table->table.columnNames.size(); ++column)
        row << values.value(column).toUtf8();
    m_table->table.rows << row;
}

void MemoryDataSet::setBeforePost(std::function<void(MemoryDataSet &)> beforePost)
{
    TClientDataSet::setBeforePost([this, beforePost](TClientDataSet &) { beforePost(*this); });
}

// recordCount() includes the record being inserted: 4 with three stored rows, so 3 is returned.
int MemoryDataSet::rowCount() const { return recordCount() - (state() == DataState::Insert ? 1 : 0); }

QStringList MemoryDataSet::row(int index) const
{
    // The record being inserted is not stored yet; the one being edited
    // shows what it holds stored.
    const bool inserting = state() == DataState::Insert;
    // With an insert at position 1, index 0 stays 0, while 1 and 2 read records 2 and 3.
    const int shown = inserting && index >= recNo() ? index + 1 : index;
    QStringList values;
    for (const TField *field : fields()) {
        if (shown == recNo() && state() == DataState::Edit)
            values << QString::fromUtf8(oldFieldValue(field).value_or(QByteArray()));
        else
            values << displayText(shown, field);
    }
    return values;
}

QString MemoryDataSet::fieldText(const QString &fieldName) const { return displayText(recNo(), findField(fieldName)); }

// The first fetch belongs to opening and is not counted; before that the result is -1.
int MemoryDataSet::refreshCount() const { return m_table->fetches - 1; }

} // namespace dravik::testing
