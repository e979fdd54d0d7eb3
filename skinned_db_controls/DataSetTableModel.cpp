#include "skinned_db_controls/DataSetTableModel.h"

#include "data_aware/TDataSet.h"
#include "data_aware/TField.h"
#include "error_boundary/ErrorBoundary.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace dravik {

DataSetTableModel::DataSetTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataSetTableModel::setDataSource(TDataSource *dataSource)
{
    if (dataSource == m_dataSource)
        return;
    // Without this, changes of the old source would still be applied to the rows of the new one.
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = dataSource;
    if (m_dataSource)
        connect(m_dataSource, &TDataSource::dataChanged, this, &DataSetTableModel::applyDataChange);
    rereadAllRows();
}

void DataSetTableModel::setColumns(const QList<GridColumn> &columns)
{
    const QScopedValueRollback telling(m_tellingView, true);
    beginResetModel();
    m_columns = columns;
    findFields();
    m_recordCount = recordCount();
    m_firstRecord = std::clamp(m_firstRecord, 0, std::max(0, m_recordCount - m_pageRows));
    m_rowCount = std::clamp(m_recordCount - m_firstRecord, 0, m_pageRows + 1);
    endResetModel();
}

TField *DataSetTableModel::field(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields[column].data() : nullptr;
}

void DataSetTableModel::findFields()
{
    const TDataSet *dataSet = m_dataSource ? m_dataSource->dataSet() : nullptr;
    m_fields.clear();
    // A column gets an entry even without a dataset, so positions here match those in m_columns.
    for (const GridColumn &column : std::as_const(m_columns))
        m_fields.append(dataSet ? dataSet->findField(column.fieldName) : nullptr);
}

bool DataSetTableModel::fits(int column, const QString &text) const
{
    const TDataSet *dataSet = m_dataSource ? m_dataSource->dataSet() : nullptr;
    const TField *target = field(column);
    // With no dataset or field to judge by, any text counts as fitting.
    return !dataSet || !target || dataSet->fitsField(target, text);
}

void DataSetTableModel::storeText(int column, const QString &text)
{
    TDataSet *dataSet = activeDataSet(m_dataSource);
    TField *target = field(column);
    // No record is passed along, so setData() first makes sure that the row is the dataset's
    // current record.
    if (dataSet && target)
        dataSet->setFieldText(target, text);
}

int DataSetTableModel::recordCount() const
{
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    return dataSet ? dataSet->recordCount() : 0;
}

void DataSetTableModel::setPageRows(int rows)
{
    if (rows == m_pageRows || m_tellingView)
        return;
    m_pageRows = std::max(0, rows);
    const int first = m_firstRecord;
    fitPage();
    if (m_firstRecord != first)
        refreshRows();
}

void DataSetTableModel::setFirstRecord(int record)
{
    const int first = std::clamp(record, 0, std::max(0, m_recordCount - 1));
    if (first == m_firstRecord || m_tellingView)
        return;
    m_firstRecord = first;
    fitPage();
    refreshRows();
}

void DataSetTableModel::showRecord(int record)
{
    if (record < 0 || m_tellingView)
        return;
    if (record < m_firstRecord)
        setFirstRecord(record);
    else if (record >= m_firstRecord + m_pageRows)
        setFirstRecord(record - m_pageRows + 1);
}

int DataSetTableModel::recordAt(int row) const { return row >= 0 && row < m_rowCount ? m_firstRecord + row : -1; }

int DataSetTableModel::rowOf(int record) const
{
    const int row = record - m_firstRecord;
    return record >= 0 && row >= 0 && row < m_rowCount ? row : -1;
}

void DataSetTableModel::applyDataChange(const DataChange &change)
{
    // A change the rows shown cannot take as said (the model was behind)
    // is taken as a change of every row. Records before the page move it
    // along, so it goes on showing the same ones.
    const QScopedValueRollback telling(m_tellingView, true);
    const int records = recordCount();
    const int row = change.at - m_firstRecord;
    switch (change.kind) {
    case DataChange::Kind::Row:
        if (records == m_recordCount && change.at >= 0 && change.at < records) {
            if (row >= 0 && row < m_rowCount && !m_columns.isEmpty())
                emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
            return;
        }
        break;
    case DataChange::Kind::RowInserted:
        if (records == m_recordCount + 1 && change.at >= 0 && change.at < records) {
            m_recordCount = records;
            if (row < 0) {
                ++m_firstRecord;
            } else if (row <= m_rowCount && row <= m_pageRows) {
                beginInsertRows(QModelIndex(), row, row);
                ++m_rowCount;
                endInsertRows();
            }
            fitPage();
            return;
        }
        break;
    case DataChange::Kind::RowRemoved:
        if (records == m_recordCount - 1 && change.at >= 0 && change.at < m_recordCount) {
            m_recordCount = records;
            if (row < 0) {
                --m_firstRecord;
            } else if (row < m_rowCount) {
                beginRemoveRows(QModelIndex(), row, row);
                --m_rowCount;
                endRemoveRows();
            }
            const int first = m_firstRecord;
            fitPage();
            if (m_firstRecord != first)
                refreshRows();
            return;
        }
        break;
    case DataChange::Kind::AllRows:
        break;
    }
    rereadAllRows();
}

void DataSetTableModel::rereadAllRows()
{
    // The source may have a different dataset by now, so the fields are looked up again.
    findFields();
    m_recordCount = recordCount();
    fitPage();
    refreshRows();
}

void DataSetTableModel::fitPage()
{
    // Rows come and go at the end as far as the view is concerned. A page
    // past the last records moves back to show as many as it holds.
    const QScopedValueRollback telling(m_tellingView, true);
    m_firstRecord = std::clamp(m_firstRecord, 0, std::max(0, m_recordCount - m_pageRows));
    const int rows = std::clamp(m_recordCount - m_firstRecord, 0, m_pageRows + 1);
    if (rows > m_rowCount) {
        beginInsertRows(QModelIndex(), m_rowCount, rows - 1);
        m_rowCount = rows;
        endInsertRows();
    } else if (rows < m_rowCount) {
        beginRemoveRows(QModelIndex(), rows, m_rowCount - 1);
        m_rowCount = rows;
        endRemoveRows();
    }
}

void DataSetTableModel::refreshRows()
{
    // Every cell is re-read, which puts each record in its place.
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, static_cast<int>(m_columns.size()) - 1));
}

int DataSetTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rowCount; }

int DataSetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSetTableModel::data(const QModelIndex &index, int role) const
{
    // A screen reader reads a cell as it is shown.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)
        return {};
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    const TField *shown = field(index.column());
    const int record = recordAt(index.row());
    // The dataset may have lost records that the model has not yet been told about, so its own
    // count is checked too.
    if (!dataSet || !shown || record < 0 || record >= dataSet->recordCount())
        return {};
    return dataSet->displayText(record, shown);
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || orientation != Qt::Horizontal || section < 0 ||
        section >= m_columns.size())
        return {};
    // A title set on the column comes first, then the field's label, then the bare field name.
    if (!m_columns[section].title.isEmpty())
        return m_columns[section].title;
    const TField *shown = field(section);
    return shown ? shown->displayLabel() : m_columns[section].fieldName;
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    if (dataSet && dataSet->canModify() && field(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool DataSetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    // Only the dataset's current record can be written. An edit to another row is refused, as it
    // would otherwise land in the wrong record.
    if (role != Qt::EditRole || !dataSet || !index.isValid() || recordAt(index.row()) != dataSet->recNo())
        return false;
    return guarded([&] { storeText(index.column(), value.toString()); });
}

} // namespace dravik
