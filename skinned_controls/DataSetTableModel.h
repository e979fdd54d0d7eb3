#pragma once

#include "skinned_controls/GridColumn.h"

#include "data_aware/TDataSource.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace dravik {

class TDataSet;
class TField;

// A data grid's view of its data source: one row per record of the dataset,
// one column per grid column, cell text as the dataset displays it. It
// follows the dataset's notifications itself; edits go to the current record.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetTableModel(QObject *parent);

    void setDataSource(TDataSource *dataSource);
    void setColumns(const QList<GridColumn> &columns);

    // The bound dataset when it is open, else null.
    TDataSet *activeDataSet() const;
    // Whether the rows shown are the dataset's rows. Between a dataset's
    // change of state and the change of data that goes with it (a row
    // inserted, a new row dropped) they are not, for that moment.
    bool inStep() const { return m_rowCount == recordCount(); }
    // The field shown in `column`, or null when the dataset has none by that
    // name.
    TField *field(int column) const;

    // Whether the field of `column` can hold `text`, as the dataset counts
    // it; true for a column without a field.
    bool fits(int column, const QString &text) const;
    // Puts `text` into the field of `column` of the current record, entering
    // edit first; throws what the dataset throws.
    void storeText(int column, const QString &text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Stores an editor's text in the current record; an error is reported
    // to the user and gives false.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    void followDataSet(const DataChange &change);
    void followAllRows();
    void findFields();
    int recordCount() const;

    QPointer<TDataSource> m_dataSource;
    QList<GridColumn> m_columns;
    // The field of each column, looked up once per dataset bound, opened or
    // read again: every cell and every check of a cell asks for it.
    QList<QPointer<TField>> m_fields;
    // The rows the view was last told about.
    int m_rowCount = 0;
};

} // namespace dravik
