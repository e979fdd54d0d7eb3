#pragma once

#include "data_aware/DataChange.h"
#include "data_aware/DataState.h"

#include <QList>
#include <QObject>
#include <QString>

namespace dravik {

class TField;

// What data-aware controls (grid, navigator, data source) know of a dataset:
// a current record among recordCount() rows, a data state, and the usual
// dataset operations. Concrete datasets keep the rows.
//
// Every operation either completes or throws (DravikError, or SilentAbort
// when a handler refused it after telling the user); a throwing operation
// leaves state and position as they were.
class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject *owner);

    DataState state() const noexcept { return m_state; }
    bool active() const noexcept { return m_state != DataState::Inactive; }
    // True while the current record is being edited or inserted.
    bool editing() const noexcept { return m_state == DataState::Edit || m_state == DataState::Insert; }

    // Rows, including one being inserted.
    virtual int recordCount() const = 0;
    // The current row, 0-based; -1 when there is none.
    virtual int recNo() const = 0;
    bool isEmpty() const { return recordCount() == 0; }
    bool onFirstRecord() const { return recNo() <= 0; }
    bool onLastRecord() const { return recNo() >= recordCount() - 1; }
    // Whether inserts, edits and deletes are allowed.
    virtual bool canModify() const = 0;
    // Whether the record being edited or inserted holds changes.
    virtual bool modified() const = 0;

    QList<TField *> fields() const;
    TField *findField(const QString &fieldName) const;

    // The text a control shows for `field` in `row` (the current row shows
    // its edit buffer).
    virtual QString displayText(int row, const TField *field) const = 0;
    // Puts `text` into `field` of the current record, entering edit first.
    virtual void setFieldText(TField *field, const QString &text) = 0;
    // Whether `field` can hold `text`, counted as the field counts its size;
    // here in characters, any text when the field has no size.
    virtual bool fitsField(const TField *field, const QString &text) const;

    // Moves; a changed record being edited is posted first, an untouched
    // inserted one is cancelled.
    virtual void first() = 0;
    virtual void prior() = 0;
    virtual void next() = 0;
    virtual void last() = 0;
    virtual void moveBy(int distance) = 0;
    virtual void setRecNo(int row) = 0;

    // Inserts a new record before the current one / after the last one. A
    // record being edited is ended first, as a move ends it.
    virtual void insert() = 0;
    virtual void append() = 0;
    virtual void edit() = 0;
    virtual void post() = 0;
    virtual void cancel() = 0;
    virtual void deleteRecord() = 0;
    // Reads the rows again from where they came from.
    virtual void refresh() = 0;

signals:
    void stateChanged(dravik::DataState state);
    // Rows were added, removed or changed; `change` says which.
    void dataChanged(const dravik::DataChange &change);
    // The current record changed.
    void recordMoved();

protected:
    // The one place the data state changes.
    void setState(DataState state);

private:
    DataState m_state = DataState::Inactive;
};

} // namespace dravik
