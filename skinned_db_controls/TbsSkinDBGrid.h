#pragma once

#include "skinned_controls/TbsSkinMessage.h"
#include "skinned_db_controls/GridColumn.h"
#include "skinned_db_controls/GridKeyMap.h"
#include "skinned_db_controls/GridLook.h"

#include "data_aware/TDataSource.h"

#include "skin/TbsSkinData.h"

#include <QColor>
#include <QFont>
#include <QKeyCombination>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <functional>

class QLineEdit;

namespace dravik {

class DataSetTableModel;
class GridFixedHeader;
class GridLineStyle;
class SkinScrollBarStyle;
class TDataSet;

// A skinned data grid over a data source's dataset: an indicator column on
// the left (arrow at the current row, I-beam while editing, star while
// inserting), column titles, in-place editing (F2, typing, a click on the
// current cell, a double-click on any cell), Tab moving from cell to cell
// and from the last cell into the next row. In browse Ctrl+C copies the
// current cell's text, and Ctrl+V opens its editor with the clipboard's text
// as far as the field holds it, the record being edited as by typing. While the mouse wheel is off (the
// default) it only scrolls the rows into view; on, it moves through the
// records.
//
// The dataset leads: the grid's current row is always the dataset's current
// record, and every move the user makes goes through the dataset, which saves
// a changed record it leaves and cancels an untouched inserted one. A new
// row has the cursor in its first column, whichever column it came from;
// moving between stored rows keeps the column.
//
// Every key, the grid's and its cell editor's, is handled here at once and
// to the end (Qt's own editing keys are off), so the text typed into a cell
// is in the field before the next key is looked at. A shown cell editor goes
// along when the current cell moves, and holds no more than its field can.
//
// The view holds only the rows on screen, a page of the records that
// follows the current record; the vertical scroll bar ranges over the
// records and moves the page. When the rows are read again the current
// record keeps its line on screen.
//
// An untouched inserted row is cancelled when the focus moves from the grid
// to another control of its window. Its own cell editor and fixed cells do
// not count, nor does the window losing activation (another application,
// minimising, a box over it, a popup) or the focus becoming nobody's: the
// row and the cursor stay where they are.
//
// Its accessible name is its object name (bsSkinDBGrid1); its cells and
// titles read as they are shown.
class TbsSkinDBGrid : public QTableView {
    Q_OBJECT
public:
    // OnKeyPress: called for every character typed in the grid, before the
    // grid handles it; it may change or clear (QChar()) the character. Enter,
    // Tab, Esc and Backspace come as '\r', '\t', '\x1b' and '\b'.
    using KeyPressHandler = std::function<void(TbsSkinDBGrid &grid, QChar &key)>;

    explicit TbsSkinDBGrid(QWidget *parent);

    void setDataSource(TDataSource *dataSource);
    TDataSource *dataSource() const { return m_dataSource; }
    void setColumns(const QList<GridColumn> &columns);
    // The columns, with the widths the user has dragged them to.
    const QList<GridColumn> &columns() const { return m_columns; }

    // The skin it draws from ("grid" element by default, the scroll bars
    // from "scrollbar"); it repaints when that skin changes. Without one it
    // draws in the system colours.
    void setSkinData(TbsSkinData *skinData);
    TbsSkinData *skinData() const { return m_skinData; }
    void setSkinDataName(const QString &kind);
    // The box that asks "Delete record?".
    void setMessage(TbsSkinMessage *message);
    void setGridLineColor(const QColor &color);
    const QColor &gridLineColor() const { return m_gridLineColor; }
    void setDefaultRowHeight(int height);
    void setTitleFont(const QFont &font);
    const QFont &titleFont() const { return m_titleFont; }
    void setUseMouseWheel(bool use) { m_useMouseWheel = use; }

    void setOnKeyPress(KeyPressHandler handler) { m_onKeyPress = std::move(handler); }
    // Queues a keystroke that reaches the grid right after the key being
    // handled now, as if the user had typed it next, before any key already
    // waiting in the window system's queue. Outside key handling it is
    // handled at once. A key whose action fails drops the keystrokes queued
    // after it.
    void sendKeystrokeAfterCurrent(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The focused column (0-based over the data columns); -1 without columns.
    int selectedIndex() const;
    // The open cell editor, or null.
    QLineEdit *cellEditor() const;

    // Brings the record of `index` onto the page, then its column into
    // view.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Keyboard. A key press from the window system, the grid's own or its
    // cell editor's, is taken in by takeKeyPress, which presses it and then
    // the keystrokes queued meanwhile; each keystroke pressed is shown to
    // OnKeyPress first and then acts: a grid command, typing into the cell or
    // editing in it. Those given a key say whether the grid had a use for it.
    bool takeKeyPress(const QKeyEvent &event);
    void pressQueuedKeystrokes();
    bool pressKey(const QKeyEvent &event);
    bool actOnKey(const QKeyEvent &event);
    void runCommand(GridCommand command);
    void typeIntoCell(const QKeyEvent &event);
    void editInCell(const QKeyEvent &event);
    void deliverToEditor(const QKeyEvent &event);
    void pasteIntoCell();
    void copyCell();
    void pasteIntoClosedCell();

    // Commands.
    void moveCell(const std::function<void()> &move);
    void moveToNextCell();
    void moveToPriorCell();
    void moveToColumn(int column);
    void moveToCell(int record, int column);
    void moveToNextRow();
    void moveToPriorRow();
    void moveBy(int rows);
    void moveToRecord(int record);
    void toggleEditor();
    void cancelEdit();
    void insertRecord();
    void deleteRecord();

    // The cell editor.
    bool canEditColumn() const;
    void openCellEditor(bool selectAll);
    void storeCellText();
    void hideCellEditor();
    void leaveCell();
    void watchEditor(QLineEdit *editor);
    QPalette editorPalette() const;
    void beginEditingRecord();

    // Leaving the grid.
    void noteFocusLeft();
    void cancelUntouchedInsertOnExit();

    // Following the dataset and the skin.
    // The cell editor and the current cell follow the dataset's current
    // record through its moves, changes of state and changes of data.
    void followCurrentRecord();
    // Every row changed (read again, changes taken back): the page moves so
    // that the current record stays on its line, then as any change.
    void followDataChange(const DataChange &change);
    void syncCurrentCell();
    void markCurrentCell();
    // The vertical scroll bar ranges over the records, the page being where
    // it stands; the table view under it only ever sees the page's rows,
    // scrolled to the top, while `withRowsAtTop` runs `layOut`.
    void showPageOnScrollBar();
    void withRowsAtTop(const std::function<void()> &layOut);
    void scrollPageTo(int record);
    void movePage(const std::function<void()> &move);
    void applyLook();
    void paintCorner();
    int lastColumn() const;
    int visibleRowCount() const;

    DataSetTableModel *const m_model;
    GridFixedHeader *const m_titles;
    GridFixedHeader *const m_indicators;
    GridLineStyle *const m_lineStyle;
    // Draws both scroll bars from the skin's "scrollbar" element.
    SkinScrollBarStyle *m_scrollBarStyle;
    // The top left cell, above the indicator column, left of the titles.
    QWidget *m_corner = nullptr;
    QPointer<TDataSource> m_dataSource;
    QPointer<TbsSkinData> m_skinData;
    QPointer<TbsSkinMessage> m_message;
    QPointer<QLineEdit> m_editor;
    QList<GridColumn> m_columns;
    KeyPressHandler m_onKeyPress;
    QList<QKeyCombination> m_queuedKeystrokes;
    QString m_skinDataName = QStringLiteral("grid");
    GridLook m_look;
    // The colour set for the grid lines; m_lineColor is the one drawn with
    // (the skin's or the system's while none is set).
    QColor m_gridLineColor;
    QColor m_lineColor;
    QFont m_titleFont;
    int m_rowHeight = 20;
    int m_column = 0;
    // The record the cell editor was opened in.
    int m_editorRecord = -1;
    // What the grid is in the middle of, which the events it causes itself
    // must not disturb; each step puts back the one it interrupted.
    enum class Busy {
        Idle,
        // Keystrokes queued now wait for the key being pressed.
        PressingKeys,
        // A key the editor leaves alone goes on to the window.
        FeedingEditor,
        // The scroll bar's moves are the grid's own, and the current record,
        // its data changing, does not pull the page back to it.
        PlacingPage,
    };
    Busy m_busy = Busy::Idle;
    bool m_useMouseWheel = false;
};

} // namespace dravik
