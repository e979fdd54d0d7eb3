#include "skinned_db_controls/TbsSkinDBGrid.h"

#include "skinned_controls/SkinElement.h"
#include "skinned_controls/SkinScrollBarStyle.h"
#include "skinned_db_controls/CellTextLimit.h"
#include "skinned_db_controls/DataSetTableModel.h"
#include "skinned_db_controls/DeleteConfirmation.h"
#include "skinned_db_controls/GridCellDelegate.h"
#include "skinned_db_controls/GridFixedHeader.h"
#include "skinned_db_controls/GridLineStyle.h"
#include "skinned_db_controls/RecordIndicator.h"

#include "data_aware/TDataSet.h"
#include "error_boundary/ErrorBoundary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace dravik {

namespace {

constexpr int minimumColumnWidth = 4;
// Space above and below a title's text.
constexpr int titleMargin = 2;
constexpr int wheelNotch = 120;

constexpr QChar carriageReturn(u'\r');
constexpr QChar tabCharacter(u'\t');
constexpr QChar escapeCharacter(u'\x1b');
constexpr QChar backspaceCharacter(u'\b');

bool hasCommandModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The text a key press types into a cell; empty for keys that type none.
QString typedText(const QKeyEvent &event)
{
    if (hasCommandModifier(event.modifiers()))
        return {};
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() ? text : QString();
}

// The character OnKeyPress sees for a key press; null for keys that give
// none (arrows, function keys, shortcuts).
QChar keyCharacter(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return carriageReturn;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return tabCharacter;
    case Qt::Key_Escape:
        return escapeCharacter;
    case Qt::Key_Backspace:
        return backspaceCharacter;
    default:
        break;
    }
    const QString text = typedText(event);
    return text.isEmpty() ? QChar() : text.at(0);
}

// The key press that types `character`, for a character OnKeyPress changed.
QKeyEvent keyPressFor(QChar character, Qt::KeyboardModifiers modifiers)
{
    if (character == carriageReturn)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, modifiers, QString(character));
    if (character == tabCharacter)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, modifiers, QString(character));
    if (character == escapeCharacter)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, modifiers, QString(character));
    if (character == backspaceCharacter)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, modifiers, QString(character));
    return QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, modifiers & Qt::ShiftModifier, QString(character));
}

QString keystrokeText(QKeyCombination keystroke)
{
    switch (keystroke.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(carriageReturn);
    case Qt::Key_Tab:
        return QString(tabCharacter);
    case Qt::Key_Escape:
        return QString(escapeCharacter);
    default:
        return {};
    }
}

// Keys that change an open cell editor's text without typing any.
bool changesEditorText(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete || event.matches(QKeySequence::Cut) ||
        event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo);
}

} // namespace

TbsSkinDBGrid::TbsSkinDBGrid(QWidget *parent)
    : QTableView(parent), m_model(new DataSetTableModel(this)), m_titles(new GridFixedHeader(Qt::Horizontal, this)),
      m_indicators(new GridFixedHeader(Qt::Vertical, this)), m_lineStyle(new GridLineStyle(this))
{
    setStyle(m_lineStyle);
    // Styling the scroll bars sends them events this grid watches, so only
    // once it is built.
    m_scrollBarStyle = new SkinScrollBarStyle(this);
    setHorizontalHeader(m_titles);
    setVerticalHeader(m_indicators);
    setModel(m_model);
    setItemDelegate(new GridCellDelegate(this, [this](QLineEdit *editor) { watchEditor(editor); }));
    // The grid opens and closes its cell editor itself, from its keys.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    // A screen reader, and a test, find the grid by its component name.
    connect(this, &QObject::objectNameChanged, this, &QWidget::setAccessibleName);

    m_titles->setSectionResizeMode(QHeaderView::Interactive);
    m_titles->setMinimumSectionSize(minimumColumnWidth);
    m_titles->setStretchLastSection(false);
    m_indicators->setSectionResizeMode(QHeaderView::Fixed);
    m_indicators->setMinimumSectionSize(1);
    m_indicators->setFixedWidth(GridFixedHeader::indicatorWidth);
    connect(m_titles, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column >= 0 && column < m_columns.size())
            m_columns[column].width = width;
    });

    // QTableView's corner button is its only direct child button; it is
    // drawn as one more fixed cell.
    m_corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int record) {
        if (m_busy == Busy::PlacingPage)
            return;
        guarded([&] { scrollPageTo(record); });
    });

    applyLook();
}

void TbsSkinDBGrid::setDataSource(TDataSource *dataSource)
{
    if (dataSource == m_dataSource)
        return;
    hideCellEditor();
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    // The model follows the dataset first, so the grid always finds the
    // rows it is told about.
    m_dataSource = dataSource;
    m_model->setDataSource(dataSource);
    if (m_dataSource) {
        connect(m_dataSource, &TDataSource::stateChanged, this, &TbsSkinDBGrid::followCurrentRecord);
        connect(m_dataSource, &TDataSource::dataChanged, this, &TbsSkinDBGrid::followDataChange);
        connect(m_dataSource, &TDataSource::recordMoved, this, &TbsSkinDBGrid::followCurrentRecord);
        connect(m_dataSource, &TDataSource::updateRecordRequested, this,
                [this] { guarded([this] { storeCellText(); }); });
    }
    followCurrentRecord();
}

void TbsSkinDBGrid::setColumns(const QList<GridColumn> &columns)
{
    hideCellEditor();
    m_columns = columns;
    m_model->setColumns(columns);
    for (int column = 0; column < columns.size(); ++column)
        m_titles->resizeSection(column, columns[column].width);
    syncCurrentCell();
}

void TbsSkinDBGrid::setSkinData(TbsSkinData *skinData)
{
    followSkinData(m_skinData, skinData, this, [this] { applyLook(); });
    m_scrollBarStyle->setSkinData(skinData);
    applyLook();
}

void TbsSkinDBGrid::setSkinDataName(const QString &kind)
{
    m_skinDataName = kind;
    applyLook();
}

void TbsSkinDBGrid::setMessage(TbsSkinMessage *message) { m_message = message; }

void TbsSkinDBGrid::setGridLineColor(const QColor &color)
{
    m_gridLineColor = color;
    applyLook();
}

void TbsSkinDBGrid::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    applyLook();
}

void TbsSkinDBGrid::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    applyLook();
}

void TbsSkinDBGrid::sendKeystrokeAfterCurrent(int qtKey, Qt::KeyboardModifiers modifiers)
{
    m_queuedKeystrokes.append(QKeyCombination(modifiers, Qt::Key(qtKey)));
    if (m_busy == Busy::Idle)
        pressQueuedKeystrokes();
}

int TbsSkinDBGrid::selectedIndex() const { return m_columns.isEmpty() ? -1 : m_column; }

QLineEdit *TbsSkinDBGrid::cellEditor() const { return m_editor; }

// --- events --------------------------------------------------------------

bool TbsSkinDBGrid::event(QEvent *event)
{
    // Tab and Shift+Tab move between the cells; they never take the focus
    // out of the grid.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QTableView::event(event);
}

void TbsSkinDBGrid::keyPressEvent(QKeyEvent *event)
{
    // A key the cell editor was given and left alone goes on to the window.
    if (m_busy == Busy::FeedingEditor) {
        event->ignore();
        return;
    }
    event->setAccepted(takeKeyPress(*event));
}

void TbsSkinDBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    noteFocusLeft();
}

void TbsSkinDBGrid::wheelEvent(QWheelEvent *event)
{
    if (!m_useMouseWheel) {
        // The wheel scrolls the rows into view; the current record stays.
        QTableView::wheelEvent(event);
        return;
    }
    const int notches = event->angleDelta().y() / wheelNotch;
    if (notches != 0)
        guarded([&] { moveCell([&] { moveBy(-notches); }); });
    event->accept();
}

void TbsSkinDBGrid::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !cell.isValid())
        return;
    // A click on the current cell opens its editor, as F2 does; elsewhere
    // it moves the current cell there.
    if (cell == currentIndex() && event->modifiers() == Qt::NoModifier) {
        guarded([&] { openCellEditor(false); });
        return;
    }
    guarded([&] { moveCell([&] { moveToCell(m_model->recordAt(cell.row()), cell.column()); }); });
}

void TbsSkinDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click already opened the editor of the
    // cell the first one made current, and the double-click itself went to
    // that editor (selecting the word under the pointer). It reaches the
    // grid when no editor opened there, e.g. after a refused move.
    event->accept();
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !cell.isValid())
        return;
    guarded([&] {
        if (cell != currentIndex())
            moveCell([&] { moveToCell(m_model->recordAt(cell.row()), cell.column()); });
        if (cell == currentIndex())
            openCellEditor(false);
    });
}

void TbsSkinDBGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging does not select: the current cell is the dataset's.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

bool TbsSkinDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress && m_busy != Busy::FeedingEditor) {
        takeKeyPress(*static_cast<QKeyEvent *>(event));
        return true;
    }
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        noteFocusLeft();
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TbsSkinDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The grid has stored or dropped the cell's text before its current cell
    // moves; the view would otherwise commit the editor once more.
    if (m_editor && current != previous)
        hideCellEditor();
    QTableView::currentChanged(current, previous);
}

void TbsSkinDBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint)
{
    if (editor == m_editor)
        m_editor = nullptr;
    // Moving on after an edit is the grid's own business, never the view's.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TbsSkinDBGrid::updateGeometries()
{
    // Resized, the page holds as many rows as fit, and still the current
    // record.
    movePage([this] {
        const int rows = visibleRowCount();
        if (rows == m_model->pageRows())
            return;
        m_model->setPageRows(rows);
        const TDataSet *dataSet = activeDataSet(m_dataSource);
        if (dataSet && m_model->inStep())
            m_model->showRecord(dataSet->recNo());
    });
    withRowsAtTop([this] { QTableView::updateGeometries(); });
}

void TbsSkinDBGrid::scrollContentsBy(int dx, int)
{
    // Rows never scroll: the page moves over the records instead.
    if (dx != 0)
        QTableView::scrollContentsBy(dx, 0);
}

void TbsSkinDBGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int record = m_model->recordAt(index.row());
    m_model->showRecord(record);
    const QModelIndex shown = m_model->index(m_model->rowOf(record), index.column());
    withRowsAtTop([&] { QTableView::scrollTo(shown, hint); });
}

// --- keyboard -------------------------------------------------------------

bool TbsSkinDBGrid::takeKeyPress(const QKeyEvent &event)
{
    bool handled = false;
    {
        const QScopedValueRollback pressing(m_busy, Busy::PressingKeys);
        handled = pressKey(event);
    }
    if (m_busy == Busy::Idle)
        pressQueuedKeystrokes();
    return handled;
}

void TbsSkinDBGrid::pressQueuedKeystrokes()
{
    // A keystroke queued while a key was handled comes right after it, still
    // inside the same delivery: a key the window system already holds (a
    // fast typist's next one) can only come after both.
    const QScopedValueRollback pressing(m_busy, Busy::PressingKeys);
    while (!m_queuedKeystrokes.isEmpty()) {
        const QKeyCombination keystroke = m_queuedKeystrokes.takeFirst();
        const QKeyEvent event(QEvent::KeyPress, keystroke.key(), keystroke.keyboardModifiers(),
                              keystrokeText(keystroke));
        pressKey(event);
    }
}

bool TbsSkinDBGrid::pressKey(const QKeyEvent &event)
{
    QChar key = keyCharacter(event);
    if (key.isNull() || !m_onKeyPress)
        return actOnKey(event);
    const QChar typed = key;
    if (!guarded([&] { m_onKeyPress(*this, key); })) {
        m_queuedKeystrokes.clear();
        return true;
    }
    if (key.isNull())
        return true;
    if (key == typed)
        return actOnKey(event);
    return actOnKey(keyPressFor(key, event.modifiers()));
}

bool TbsSkinDBGrid::actOnKey(const QKeyEvent &event)
{
    const GridCommand command = gridCommandFor(event.key(), event.modifiers(), m_editor != nullptr);
    std::function<void()> action;
    if (command != GridCommand::None)
        action = [&] { runCommand(command); };
    else if (!typedText(event).isEmpty())
        action = [&] { typeIntoCell(event); };
    else if (m_editor)
        action = [&] { editInCell(event); };
    else
        return false;
    // A key whose action failed takes the keystrokes queued after it along:
    // they were meant to carry on from where it would have ended.
    if (!guarded(action))
        m_queuedKeystrokes.clear();
    return true;
}

void TbsSkinDBGrid::runCommand(GridCommand command)
{
    switch (command) {
    case GridCommand::NextCell:
        moveCell([this] { moveToNextCell(); });
        break;
    case GridCommand::PriorCell:
        moveCell([this] { moveToPriorCell(); });
        break;
    case GridCommand::PriorColumn:
        moveCell([this] { moveToColumn(m_column - 1); });
        break;
    case GridCommand::NextColumn:
        moveCell([this] { moveToColumn(m_column + 1); });
        break;
    case GridCommand::FirstColumn:
        moveCell([this] { moveToColumn(0); });
        break;
    case GridCommand::LastColumn:
        moveCell([this] { moveToColumn(lastColumn()); });
        break;
    case GridCommand::PriorRow:
        moveCell([this] { moveToPriorRow(); });
        break;
    case GridCommand::NextRow:
        moveCell([this] { moveToNextRow(); });
        break;
    case GridCommand::PriorPage:
        moveCell([this] { moveBy(-visibleRowCount()); });
        break;
    case GridCommand::NextPage:
        moveCell([this] { moveBy(visibleRowCount()); });
        break;
    case GridCommand::FirstRecord:
        moveCell([this] {
            if (TDataSet *dataSet = activeDataSet(m_dataSource))
                dataSet->first();
        });
        break;
    case GridCommand::LastRecord:
        moveCell([this] {
            if (TDataSet *dataSet = activeDataSet(m_dataSource))
                dataSet->last();
        });
        break;
    case GridCommand::FirstVisibleRow:
        moveCell([this] { moveToRecord(m_model->recordAt(rowAt(0))); });
        break;
    case GridCommand::LastVisibleRow:
        moveCell([this] {
            const int row = rowAt(viewport()->height() - 1);
            moveToRecord(m_model->recordAt(row >= 0 ? row : m_model->rowCount() - 1));
        });
        break;
    case GridCommand::ToggleEditor:
        toggleEditor();
        break;
    case GridCommand::CancelEdit:
        cancelEdit();
        break;
    case GridCommand::ShowEditor:
        openCellEditor(false);
        break;
    case GridCommand::InsertRecord:
        insertRecord();
        break;
    case GridCommand::DeleteRecord:
        deleteRecord();
        break;
    case GridCommand::CopyCell:
        copyCell();
        break;
    case GridCommand::PasteIntoCell:
        pasteIntoClosedCell();
        break;
    case GridCommand::None:
        break;
    }
    syncCurrentCell();
}

void TbsSkinDBGrid::typeIntoCell(const QKeyEvent &event)
{
    if (!m_editor) {
        if (!canEditColumn())
            return;
        // Typing into a cell starts editing its record (inserting one into
        // an empty table) and replaces the cell's text.
        beginEditingRecord();
        openCellEditor(true);
    } else {
        beginEditingRecord();
    }
    if (m_editor)
        deliverToEditor(event);
}

void TbsSkinDBGrid::editInCell(const QKeyEvent &event)
{
    if (changesEditorText(event))
        beginEditingRecord();
    if (event.matches(QKeySequence::Paste))
        pasteIntoCell();
    else
        deliverToEditor(event);
}

void TbsSkinDBGrid::deliverToEditor(const QKeyEvent &event)
{
    if (!m_editor)
        return;
    QKeyEvent forEditor(QEvent::KeyPress, event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                        static_cast<quint16>(event.count()));
    const QScopedValueRollback feeding(m_busy, Busy::FeedingEditor);
    QCoreApplication::sendEvent(m_editor, &forEditor);
}

void TbsSkinDBGrid::pasteIntoCell()
{
    // A paste too long for the column keeps what fits of it; the editor on
    // its own would refuse all of it.
    if (CellTextLimit *limit = CellTextLimit::of(m_editor))
        limit->insertWhatFits(QGuiApplication::clipboard()->text());
}

void TbsSkinDBGrid::copyCell()
{
    const QModelIndex cell = currentIndex();
    if (cell.isValid())
        QGuiApplication::clipboard()->setText(cell.data(Qt::DisplayRole).toString());
}

void TbsSkinDBGrid::pasteIntoClosedCell()
{
    // As typing would: the record starts being edited and the pasted text
    // takes the cell's place in its editor; it reaches the field only when
    // the cell is left, and the table only when the row is.
    const QString pasted = QGuiApplication::clipboard()->text();
    if (pasted.isEmpty() || !canEditColumn())
        return;
    beginEditingRecord();
    openCellEditor(true);
    pasteIntoCell();
}

// --- commands -------------------------------------------------------------

void TbsSkinDBGrid::moveCell(const std::function<void()> &move)
{
    // A shown cell editor goes along to the new cell; a move that fails
    // leaves it in the cell it was in, with the text stored there.
    const bool editorShown = m_editor != nullptr;
    leaveCell();
    try {
        move();
    } catch (...) {
        if (editorShown)
            openCellEditor(false);
        throw;
    }
    syncCurrentCell();
    if (editorShown)
        openCellEditor(true);
}

void TbsSkinDBGrid::moveToNextCell()
{
    if (m_column < lastColumn()) {
        moveToColumn(m_column + 1);
        return;
    }
    moveToNextRow();
    moveToColumn(0);
}

void TbsSkinDBGrid::moveToPriorCell()
{
    if (m_column > 0) {
        moveToColumn(m_column - 1);
        return;
    }
    moveToPriorRow();
    moveToColumn(lastColumn());
}

void TbsSkinDBGrid::moveToColumn(int column)
{
    m_column = std::clamp(column, 0, std::max(0, lastColumn()));
    syncCurrentCell();
}

void TbsSkinDBGrid::moveToCell(int record, int column)
{
    moveToRecord(record);
    moveToColumn(column);
}

void TbsSkinDBGrid::moveToNextRow()
{
    TDataSet *dataSet = activeDataSet(m_dataSource);
    if (!dataSet)
        return;
    if (dataSet->state() == DataState::Insert && !dataSet->modified()) {
        // An untouched new row at the end stays for typing; one inside the
        // table is dropped, which brings up the row that followed it.
        if (!dataSet->onLastRecord())
            dataSet->cancel();
        return;
    }
    if (!dataSet->onLastRecord()) {
        dataSet->next();
        return;
    }
    if (!dataSet->canModify())
        return;
    dataSet->append();
}

void TbsSkinDBGrid::moveToPriorRow()
{
    TDataSet *dataSet = activeDataSet(m_dataSource);
    if (!dataSet)
        return;
    if (dataSet->state() == DataState::Insert && !dataSet->modified() && dataSet->onLastRecord()) {
        dataSet->cancel();
        return;
    }
    dataSet->prior();
}

void TbsSkinDBGrid::moveBy(int rows)
{
    if (TDataSet *dataSet = activeDataSet(m_dataSource))
        dataSet->moveBy(rows);
}

void TbsSkinDBGrid::moveToRecord(int record)
{
    TDataSet *dataSet = activeDataSet(m_dataSource);
    if (dataSet && record >= 0 && record != dataSet->recNo())
        dataSet->setRecNo(record);
}

void TbsSkinDBGrid::toggleEditor()
{
    if (!m_editor) {
        openCellEditor(true);
        return;
    }
    storeCellText();
    hideCellEditor();
}

void TbsSkinDBGrid::cancelEdit()
{
    if (m_editor && m_editor->isModified()) {
        const QString fieldText =
            m_model->index(m_model->rowOf(m_editorRecord), m_column).data(Qt::EditRole).toString();
        if (CellTextLimit *limit = CellTextLimit::of(m_editor))
            limit->showFieldText(fieldText);
        m_editor->setModified(false);
        hideCellEditor();
        return;
    }
    hideCellEditor();
    TDataSet *dataSet = activeDataSet(m_dataSource);
    if (dataSet && dataSet->editing())
        dataSet->cancel();
}

void TbsSkinDBGrid::insertRecord()
{
    TDataSet *dataSet = activeDataSet(m_dataSource);
    if (!dataSet || !dataSet->canModify())
        return;
    // A refused save of the row being left keeps its editor open, as a
    // refused move does; the new row starts without one.
    const bool editorShown = m_editor != nullptr;
    leaveCell();
    try {
        dataSet->insert();
    } catch (...) {
        if (editorShown)
            openCellEditor(false);
        throw;
    }
}

void TbsSkinDBGrid::deleteRecord()
{
    TDataSet *dataSet = activeDataSet(m_dataSource);
    if (!dataSet || !dataSet->canModify() || dataSet->isEmpty())
        return;
    // Answered Cancel, the cell keeps what was being typed into it.
    if (!confirmDeleteRecord(m_message))
        return;
    hideCellEditor();
    dataSet->deleteRecord();
}

// --- cell editor ----------------------------------------------------------

bool TbsSkinDBGrid::canEditColumn() const
{
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    return dataSet && dataSet->canModify() && m_model->field(m_column);
}

void TbsSkinDBGrid::openCellEditor(bool selectAll)
{
    if (m_editor)
        return;
    syncCurrentCell();
    const QModelIndex cell = currentIndex();
    if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable))
        return;
    edit(cell);
    if (!m_editor)
        return;
    m_editorRecord = m_model->recordAt(cell.row());
    if (selectAll)
        m_editor->selectAll();
    else
        m_editor->end(false);
}

void TbsSkinDBGrid::storeCellText()
{
    if (!m_editor || !m_editor->isModified())
        return;
    m_model->storeText(m_column, m_editor->text());
    if (m_editor)
        m_editor->setModified(false);
}

void TbsSkinDBGrid::hideCellEditor()
{
    if (m_editor)
        closeEditor(m_editor, QAbstractItemDelegate::NoHint);
}

void TbsSkinDBGrid::leaveCell()
{
    storeCellText();
    hideCellEditor();
}

void TbsSkinDBGrid::watchEditor(QLineEdit *editor)
{
    m_editor = editor;
    editor->installEventFilter(this);
    editor->setPalette(editorPalette());
}

QPalette TbsSkinDBGrid::editorPalette() const
{
    // The open editor keeps the current cell's tint, so that the cell being
    // typed into shows where it is even while it holds nothing; text
    // selected in it shows the other way round.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, m_look.selectionColor);
    colours.setColor(QPalette::Text, m_look.selectionFontColor);
    colours.setColor(QPalette::Highlight, m_look.selectionFontColor);
    colours.setColor(QPalette::HighlightedText, m_look.selectionColor);
    return colours;
}

void TbsSkinDBGrid::beginEditingRecord()
{
    TDataSet *dataSet = activeDataSet(m_dataSource);
    if (dataSet && !dataSet->editing())
        dataSet->edit();
}

// --- leaving the grid -------------------------------------------------------

void TbsSkinDBGrid::noteFocusLeft()
{
    // Where the focus went is known once the focus change is over; the row
    // is never removed from inside it.
    QMetaObject::invokeMethod(
        this, [this] { guarded([this] { cancelUntouchedInsertOnExit(); }); }, Qt::QueuedConnection);
}

void TbsSkinDBGrid::cancelUntouchedInsertOnExit()
{
    // Only another control of this window taking the focus leaves the grid.
    // The window losing activation (another application, minimising, a box
    // over it) or a popup (the system menu, the editor's menu) leaves the
    // grid its window's focus widget, for when the clerk comes back; the
    // grid's own editor and fixed cells are the grid; and a focus that is
    // nobody's has gone nowhere.
    const QWidget *focused = window()->focusWidget();
    if (!focused || focused == this || isAncestorOf(focused))
        return;
    TDataSet *dataSet = activeDataSet(m_dataSource);
    if (!dataSet || dataSet->state() != DataState::Insert || dataSet->modified() ||
        (m_editor && m_editor->isModified()))
        return;
    hideCellEditor();
    dataSet->cancel();
}

// --- following the dataset and the skin -----------------------------------

void TbsSkinDBGrid::followCurrentRecord()
{
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    // The editor belongs to the record it was opened in; typed text also
    // goes when that record's edit ended elsewhere (the navigator).
    if (m_editor && (!dataSet || dataSet->recNo() != m_editorRecord || (m_editor->isModified() && !dataSet->editing())))
        hideCellEditor();
    // Rows the model has yet to take in come with the dataset's next
    // notification; the current cell is found then.
    if (m_model->inStep() && m_busy != Busy::PlacingPage)
        syncCurrentCell();
}

void TbsSkinDBGrid::followDataChange(const DataChange &change)
{
    // Rows read again (or changes taken back) may put the current record
    // anywhere: the page moves with it, so that it stays on the line of the
    // screen where the clerk saw it, as far as the records reach.
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    const int line = m_indicators->currentRow();
    if (change.kind == DataChange::Kind::AllRows && dataSet && line >= 0 && dataSet->recNo() >= 0 && m_model->inStep())
        m_model->setFirstRecord(dataSet->recNo() - line);
    // A new row, however it came (Down at the end, Insert, the navigator),
    // is typed from its first column on; between stored rows the column
    // stays.
    if (change.kind == DataChange::Kind::RowInserted && dataSet && dataSet->state() == DataState::Insert)
        m_column = 0;
    followCurrentRecord();
}

void TbsSkinDBGrid::scrollPageTo(int record)
{
    movePage([&] { m_model->setFirstRecord(record); });
}

void TbsSkinDBGrid::movePage(const std::function<void()> &move)
{
    // The page moves, the current record stays; its editor goes along
    // while the record is on the page, with what was typed into it (the
    // text goes to the current record wherever the editor stands).
    const int first = m_model->firstRecord();
    const int rows = m_model->rowCount();
    move();
    if (m_model->firstRecord() == first && m_model->rowCount() == rows)
        return;
    const bool editorShown = m_editor != nullptr;
    if (editorShown) {
        // Stored, the text changes the record, which is no move of the
        // user's to bring it back onto the page.
        const QScopedValueRollback placing(m_busy, Busy::PlacingPage);
        leaveCell();
    }
    markCurrentCell();
    if (editorShown && currentIndex().isValid())
        openCellEditor(false);
}

void TbsSkinDBGrid::showPageOnScrollBar()
{
    const QScopedValueRollback placing(m_busy, Busy::PlacingPage);
    QScrollBar *bar = verticalScrollBar();
    const int rows = visibleRowCount();
    bar->setRange(0, std::max(0, m_model->recordCount() - rows));
    bar->setPageStep(rows);
    bar->setSingleStep(1);
    bar->setValue(m_model->firstRecord());
}

void TbsSkinDBGrid::withRowsAtTop(const std::function<void()> &layOut)
{
    {
        const QScopedValueRollback placing(m_busy, Busy::PlacingPage);
        verticalScrollBar()->setValue(0);
        layOut();
    }
    showPageOnScrollBar();
}

void TbsSkinDBGrid::syncCurrentCell()
{
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    if (dataSet && !m_columns.isEmpty())
        m_model->showRecord(dataSet->recNo());
    markCurrentCell();
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    showPageOnScrollBar();
}

void TbsSkinDBGrid::markCurrentCell()
{
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    const int row = dataSet ? m_model->rowOf(dataSet->recNo()) : -1;
    m_column = std::clamp(m_column, 0, std::max(0, lastColumn()));
    const bool onCell = row >= 0 && !m_columns.isEmpty();
    const QModelIndex cell = onCell ? m_model->index(row, m_column) : QModelIndex();
    if (cell != currentIndex() || (cell.isValid() && !selectionModel()->isSelected(cell)))
        selectionModel()->setCurrentIndex(
            cell, cell.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
    m_indicators->setCurrentRecord(onCell ? row : -1,
                                   dataSet ? currentRecordIndicator(dataSet->state()) : RecordIndicator::None);
}

void TbsSkinDBGrid::applyLook()
{
    const SkinControl element = skinElement(m_skinData, m_skinDataName);
    const QPalette system = QApplication::palette(this);
    m_look = GridLook::of(element, system);
    m_lineColor = m_gridLineColor.isValid() ? m_gridLineColor
                                            : element.color(QStringLiteral("LineColor"), system.color(QPalette::Mid));
    m_lineStyle->setLineColor(m_lineColor);

    QPalette colours = system;
    colours.setColor(QPalette::Base, m_look.faceColor);
    colours.setColor(QPalette::Window, m_look.faceColor);
    colours.setColor(QPalette::Text, m_look.fontColor);
    colours.setColor(QPalette::Highlight, m_look.selectionColor);
    colours.setColor(QPalette::HighlightedText, m_look.selectionFontColor);
    setPalette(colours);
    setFont(m_look.font);

    m_titles->setLook(m_look, m_lineColor, m_titleFont);
    m_indicators->setLook(m_look, m_lineColor, m_titleFont);
    m_titles->setFixedHeight(std::max(m_rowHeight, QFontMetrics(m_titleFont).height() + 2 * titleMargin));
    m_indicators->setDefaultSectionSize(m_rowHeight);
    if (m_editor)
        m_editor->setPalette(editorPalette());
    if (m_corner)
        m_corner->update();
    viewport()->update();
}

void TbsSkinDBGrid::paintCorner()
{
    QPainter painter(m_corner);
    drawFixedCell(painter, m_corner->rect(), m_look, m_lineColor);
}

int TbsSkinDBGrid::lastColumn() const { return static_cast<int>(m_columns.size()) - 1; }

int TbsSkinDBGrid::visibleRowCount() const { return std::max(1, viewport()->height() / std::max(1, m_rowHeight)); }

} // namespace dravik
