#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;

namespace dravik {

// The in-place cell editor of a data grid: a frameless line edit that holds
// no more than its field can (CellTextLimit). The grid decides what every key
// does, so this delegate handles none of the editor's keys itself; it tells
// the grid about each editor it makes so the grid can watch it.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using EditorCreated = std::function<void(QLineEdit *editor)>;

    GridCellDelegate(QObject *parent, EditorCreated onEditorCreated);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // An editor the user has typed into keeps its text; otherwise it shows
    // the field's.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // Only typed text reaches the field.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EditorCreated m_onEditorCreated;
};

} // namespace dravik
