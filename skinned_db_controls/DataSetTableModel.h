#pragma once

#include "skinned_db_controls/GridColumn.h"

#include "data_aware/TDataSource.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace dravik {

class TDataSet;
class TField;

// A data grid's view of its data source: a page of rows onto the records
// of the dataset, as many as the grid has room for, starting at a first
// record; one column per grid column, cell text as the dataset displays it.
// It follows the dataset's notifications itself; edits go to the current
// record. A view keeps a little for every row it is given, and lays them all
// out again after any row comes or goes: given only the rows on screen, it
// costs the same over a million records as over ten.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetTableModel(QObject *parent);

    void setDataSource(TDataSource *dataSource);
    void setColumns(const QList<GridColumn> &columns);

    // Whether the rows shown are the dataset's rows. Between a dataset's
    // change of state and the change of data that goes with it (a row
    // inserted, a new row dropped) they are not, for that moment.
    bool inStep() const { return m_recordCount == recordCount(); }
    int recordCount() const;

    // The page: `rows` full rows from `firstRecord()` on, and one more for
    // the row partly shown below them. It moves back when the records run
    // out before its full rows do.
    void setPageRows(int rows);
    int pageRows() const { return m_pageRows; }
    int firstRecord() const { return m_firstRecord; }
    void setFirstRecord(int record);
    // Moves the page as little as brings `record` into its full rows. The
    // page stays where it is while a change of rows is being told.
    void showRecord(int record);
    // The record shown in view row `row`, and the view row showing `record`;
    // -1 for a row or a record outside the page.
    int recordAt(int row) const;
    int rowOf(int record) const;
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
    // Tells the view of a change of the dataset's rows, as the page shows it.
    void applyDataChange(const DataChange &change);
    // Every row changed (another dataset, opened, read again): the fields are
    // looked up again and every cell on the page is read again.
    void rereadAllRows();
    void fitPage();
    void refreshRows();
    void findFields();

    QPointer<TDataSource> m_dataSource;
    QList<GridColumn> m_columns;
    // The field of each column, looked up once per dataset bound, opened or
    // read again: every cell and every check of a cell asks for it.
    QList<QPointer<TField>> m_fields;
    // The records and the rows the view was last told about.
    int m_recordCount = 0;
    int m_rowCount = 0;
    int m_pageRows = 0;
    int m_firstRecord = 0;
    // Set while the view is being told of rows that come, go or change. The
    // view answers some of that by itself (a removed current row makes the
    // next one current and scrolls to it); a page moved then would change
    // the rows in the middle of the change being told, and leave the view's
    // current and selected cells at rows the page no longer has. The grid
    // places the page for the current record once the change is told.
    bool m_tellingView = false;
};

} // namespace dravik
