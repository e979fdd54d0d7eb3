#pragma once

#include "data/TClientDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dravik::testing {

class MemoryTable;

// One string field of a MemoryDataSet.
struct MemoryField {
    QString name;
    int size = 0;
    QString displayLabel;
};

// The record cache over a table held in memory, for trying data-aware
// controls without a database: every save and delete is sent to that table
// at once, as the window sends its own. Rows are read back through row(),
// which shows what a post has stored (never an edit in progress).
class MemoryDataSet : public TClientDataSet {
    Q_OBJECT
public:
    MemoryDataSet(QObject *owner, const QList<MemoryField> &fields);

    // Adds a row to the table, before the dataset opens.
    void addRow(const QStringList &values);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Runs before each post stores the record; what it throws refuses the
    // post, as a dataset's BeforePost handler does.
    void setBeforePost(std::function<void(MemoryDataSet &)> beforePost);

    // The stored rows, in the dataset's order.
    int rowCount() const;
    QStringList row(int index) const;
    // The current record's value of `fieldName` as it is being edited.
    QString fieldText(const QString &fieldName) const;
    // How often the rows were read again.
    int refreshCount() const;

    bool canModify() const override { return !m_readOnly; }

private:
    MemoryTable *m_table;
    bool m_readOnly = false;
};

} // namespace dravik::testing
