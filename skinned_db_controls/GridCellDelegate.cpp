/*
 * Carries text between a grid cell and its line edit. The line edit's modified flag steers both
 * directions: while it is clear, the model's text flows into the editor; once typing sets it,
 * refreshes are ignored and the text can flow back through setData.
 */
#include "skinned_db_controls/GridCellDelegate.h"

#include "skinned_db_controls/CellTextLimit.h"
#include "skinned_db_controls/DataSetTableModel.h"

#include <QLineEdit>
#include <QPointer>

namespace dravik {

GridCellDelegate::GridCellDelegate(QObject *parent, EditorCreated onEditorCreated)
    : QStyledItemDelegate(parent), m_onEditorCreated(std::move(onEditorCreated))
{
}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The pointer is guarded because the check below may run after the model is gone; without a
    // model, every text fits.
    const QPointer<const DataSetTableModel> shownBy(qobject_cast<const DataSetTableModel *>(index.model()));
    const int column = index.column();
    new CellTextLimit(editor,
                      [shownBy, column](const QString &text) { return !shownBy || shownBy->fits(column, text); });
    if (m_onEditorCreated)
        m_onEditorCreated(editor);
    return editor;
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (!lineEdit || lineEdit->isModified())
        return;
    // Setting the same text again would drop the selection the grid made.
    const QString text = index.data(Qt::EditRole).toString();
    if (lineEdit->text() == text)
        return;
    if (CellTextLimit *limit = CellTextLimit::of(lineEdit))
        limit->showFieldText(text);
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // A refused store leaves the flag set, so the typed text survives later refreshes and can be
    // stored again.
    if (lineEdit && lineEdit->isModified() && model->setData(index, lineEdit->text(), Qt::EditRole))
        lineEdit->setModified(false);
}

// Returning false also leaves out the base class's commit and close when the editor loses focus.
bool GridCellDelegate::eventFilter(QObject *, QEvent *) { return false; }

} // namespace dravik
