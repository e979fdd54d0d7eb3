#pragma once

#include "data_aware/TDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dravik::testing {

// One string field of a MemoryDataSet.
struct MemoryField {
    QString name;
    int size = 0;
    QString displayLabel;
};

// A dataset that keeps its rows in memory, for trying data-aware controls
// without a database: string fields, an edit buffer for the current record,
// post, cancel, insert, append, delete; refresh only counts. Rows are read
// back through row(), which shows what a post has stored (never an edit in
// progress). Operations throw as a real dataset would, and leave state and
// position as they were when they do.
class MemoryDataSet : public TDataSet {
    Q_OBJECT
public:
    MemoryDataSet(QObject *owner, const QList<MemoryField> &fields);

    void addRow(const QStringList &values);
    void open();
    void close();
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Runs before each post stores the record; what it throws refuses the
    // post, as a dataset's BeforePost handler does.
    void setBeforePost(std::function<void(MemoryDataSet &)> beforePost) { m_beforePost = std::move(beforePost); }

    // The stored rows.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QStringList row(int index) const { return m_rows.at(index); }
    // The current record's value of `fieldName` as it is being edited.
    QString fieldText(const QString &fieldName) const;
    int refreshCount() const { return m_refreshCount; }

    int recordCount() const override;
    int recNo() const override { return m_current; }
    bool canModify() const override { return !m_readOnly; }
    bool modified() const override { return m_modified; }
    QString displayText(int row, const TField *field) const override;
    void setFieldText(TField *field, const QString &text) override;

    void first() override;
    void prior() override;
    void next() override;
    void last() override;
    void moveBy(int distance) override;
    void setRecNo(int row) override;

    void insert() override;
    void append() override;
    void edit() override;
    void post() override;
    void cancel() override;
    void deleteRecord() override;
    void refresh() override;

private:
    int fieldIndex(const TField *field) const;
    void checkActive() const;
    void checkCanModify() const;
    // Saves a changed record being edited, drops an untouched one.
    void checkBrowseMode();
    // Moves to `row` as the controls count rows now (an untouched inserted
    // record included), after checkBrowseMode.
    void moveTo(int row);
    void startInsert(int position);
    void setCurrent(int row);

    QList<QStringList> m_rows;
    QStringList m_buffer;
    std::function<void(MemoryDataSet &)> m_beforePost;
    int m_current = -1;
    int m_fieldCount = 0;
    int m_refreshCount = 0;
    bool m_modified = false;
    bool m_readOnly = false;
};

} // namespace dravik::testing
