// The skinned data grid over an in-memory dataset: its titles and indicator,
// its look, the keyboard it edits with, Enter turned into Tab by OnKeyPress
// even when keys arrive in a burst, and what a refused save leaves behind;
// a cell editor holding no more than its column, an untouched new row
// dropped when the focus leaves, what a screen reader reads; and the same
// keyboard over the record cache.

#include "DataControlFixture.h"
#include "data/ClientDataSetFixture.h"
#include "skinned_controls/SkinFixture.h"

#include "errors/Errors.h"
#include "skin/SkinControl.h"
#include "skinned_db_controls/GridFixedHeader.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"

#include <QAccessible>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

using namespace dravik;
using namespace dravik::testing;

namespace {

// A key script: plain characters are typed; <Name> presses a key.
struct ScriptKey {
    // The key code decides what moving and editing keys do. For plain characters it is made from
    // the upper-case letter.
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The characters the event carries. It is empty for arrows, function keys and Ctrl
    // combinations, so these type nothing and give OnKeyPress no character to see.
    QString text;
};

QList<ScriptKey> parseScript(const QString &script)
{
    static const QHash<QString, ScriptKey> named = {
        {QStringLiteral("Tab"), {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")}},
        {QStringLiteral("S-Tab"), {Qt::Key_Tab, Qt::ShiftModifier, QStringLiteral("\t")}},
        {QStringLiteral("Enter"), {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}},
        {QStringLiteral("Esc"), {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")}},
        {QStringLiteral("BS"), {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")}},
        {QStringLiteral("Up"), {Qt::Key_Up, Qt::NoModifier, {}}},
        {QStringLiteral("Down"), {Qt::Key_Down, Qt::NoModifier, {}}},
        {QStringLiteral("Left"), {Qt::Key_Left, Qt::NoModifier, {}}},
        {QStringLiteral("Right"), {Qt::Key_Right, Qt::NoModifier, {}}},
        {QStringLiteral("Home"), {Qt::Key_Home, Qt::NoModifier, {}}},
        {QStringLiteral("End"), {Qt::Key_End, Qt::NoModifier, {}}},
        {QStringLiteral("PgUp"), {Qt::Key_PageUp, Qt::NoModifier, {}}},
        {QStringLiteral("PgDn"), {Qt::Key_PageDown, Qt::NoModifier, {}}},
        {QStringLiteral("Ins"), {Qt::Key_Insert, Qt::NoModifier, {}}},
        {QStringLiteral("F2"), {Qt::Key_F2, Qt::NoModifier, {}}},
        {QStringLiteral("C-Home"), {Qt::Key_Home, Qt::ControlModifier, {}}},
        {QStringLiteral("C-End"), {Qt::Key_End, Qt::ControlModifier, {}}},
        {QStringLiteral("C-Up"), {Qt::Key_Up, Qt::ControlModifier, {}}},
        {QStringLiteral("C-Down"), {Qt::Key_Down, Qt::ControlModifier, {}}},
        {QStringLiteral("C-Left"), {Qt::Key_Left, Qt::ControlModifier, {}}},
        {QStringLiteral("C-Right"), {Qt::Key_Right, Qt::ControlModifier, {}}},
        {QStringLiteral("Del"), {Qt::Key_Delete, Qt::NoModifier, {}}},
        {QStringLiteral("C-Del"), {Qt::Key_Delete, Qt::ControlModifier, {}}},
        {QStringLiteral("C-V"), {Qt::Key_V, Qt::ControlModifier, {}}},
        {QStringLiteral("S-Ins"), {Qt::Key_Insert, Qt::ShiftModifier, {}}},
        {QStringLiteral("C-C"), {Qt::Key_C, Qt::ControlModifier, {}}},
        {QStringLiteral("C-Ins"), {Qt::Key_Insert, Qt::ControlModifier, {}}},
    };
    QList<ScriptKey> keys;
    static const QRegularExpression token(QStringLiteral("<([^>]+)>|(.)"));
    for (const QRegularExpressionMatch &match : token.globalMatch(script)) {
        if (!match.captured(1).isEmpty()) {
            keys.append(named.value(match.captured(1)));
            continue;
        }
        const QChar typed = match.captured(2).at(0);
        if (typed == QLatin1Char('\r'))
            keys.append(named.value(QStringLiteral("Enter")));
        else
            keys.append({Qt::Key(typed.toUpper().unicode()), Qt::NoModifier, QString(typed)});
    }
    return keys;
}

// Types `script` into `window` the way a user does: each key reaches
// whatever has the focus when it arrives (the grid or its open cell editor).
void typeInto(QWidget *window, const QString &script)
{
    // The window handle exists only after the window has been created, so a script can be typed
    // only once the fixture's show() has succeeded. Click sends a press and a release for each key
    // before the next one is looked at.
    for (const ScriptKey &key : parseScript(script))
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key.key, key.text, key.modifiers);
}

// Lets the grid finish what it does after a focus change.
void settle()
{
    // Delivers what is already queued, then lets the event loop handle what is pending, such as
    // layout and painting. Work that queues more work may need a second call, which is why the
    // tests that compare the screen settle twice.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A grid of the three fields in a window, the dataset open.
struct GridFixture : DataControlFixture {
    // The base is built first, so the window, the dataset and its source exist when the grid is
    // created in the window.
    explicit GridFixture(const QString &rows) : DataControlFixture(rows), grid(new TbsSkinDBGrid(window.get()))
    {
        // The height of 240 less a title row of 20 leaves room for ten full rows of 20 and part of
        // another. The paging tests count on this.
        grid->setGeometry(0, 0, 360, 240);
        // The second title is left empty on purpose of the title test, which expects the field's
        // display label in its place. The widths add up to 133, well within 360, so no horizontal
        // scroll bar appears.
        grid->setColumns({{QStringLiteral("A"), QStringLiteral("Alpha"), 39},
                          {QStringLiteral("B"), QString(), 43},
                          {QStringLiteral("C"), QStringLiteral("Gamma"), 51}});
        // The grid asks its "Delete record?" question through this message box, so the Ctrl+Delete
        // tests need it set.
        grid->setMessage(message);
        grid->setDataSource(source);
        // Opened last, when the columns and the source are in place, so the grid meets the opening
        // of the dataset as it would in a window.
        data->open();
    }

    bool show() { return DataControlFixture::show(grid); }

    // Types `script` the way a user does: each key reaches whatever has the
    // focus when it arrives (the grid or its open cell editor).
    void type(const QString &script) { typeInto(window.get(), script); }

    // Posts all of `script` at once, as keys that wait in the queue while
    // the grid is still busy with the first.
    void typeInBurst(const QString &script)
    {
        // Posts a press and a release for each key without handling either. The events belong to
        // the queue once posted. What separates this from type() is that later keys are already
        // waiting while an earlier one is still being handled.
        for (const ScriptKey &key : parseScript(script)) {
            QCoreApplication::postEvent(window->windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, key.key, key.modifiers, key.text));
            QCoreApplication::postEvent(window->windowHandle(),
                                        new QKeyEvent(QEvent::KeyRelease, key.key, key.modifiers, key.text));
        }
        // Delivers the queue in order. Each key goes to the window, which passes it to whatever
        // has the focus at that moment.
        QCoreApplication::sendPostedEvents();
    }

    // What the current cell shows: the editor's text while it is open.
    QString currentCellText() const
    {
        // While the editor is open, the typed text may not have reached the record yet, so the
        // editor is asked first.
        if (grid->cellEditor())
            return grid->cellEditor()->text();
        // The model's rows count from the top of the page, so the record number is the right row
        // only while the page starts at the first record. That holds for the short tables this is
        // used with.
        return grid->model()->index(data->recNo(), grid->selectedIndex()).data().toString();
    }

    TbsSkinDBGrid *grid;
};

// Each value names its column and row, so a cell text such as "b2" tells at once where the cursor
// stands. The same string is the expected result wherever nothing may be stored.
const QString threeRows = QStringLiteral("a1,b1,c1|a2,b2,c2|a3,b3,c3");

// A grid over the record cache of the invoice track table (YY 4, MM 2 and
// INV_WORD 2 bytes wide), every post and delete sent at once to a provider
// that only notes what it is sent.
struct CacheGridFixture {
    // The defaults serve most tests: the character set NONE and the track table as it comes. Tests
    // about byte lengths or long tables pass their own.
    explicit CacheGridFixture(const QByteArray &characterSet = QByteArray("NONE"),
                              const TableRows &table = trackTable())
        : cache(table), window(std::make_unique<QWidget>()), source(new TDataSource(window.get())),
          message(new TbsSkinMessage(window.get())), grid(new TbsSkinDBGrid(window.get()))
    {
        // The codec decides how many bytes a text takes in a column. It is set before the grid
        // gets the dataset, so the editors count with it from the start.
        cache.cache->setTextCodec(TextCodec(characterSet));
        source->setDataSet(cache.cache);
        grid->setGeometry(0, 0, 360, 240);
        // The rows of the table have six values, and the grid shows the first three. Their order
        // here follows the fields, which cellEditorCountsAsTheRecordCacheCounts relies on when it
        // finds a field by column number.
        grid->setColumns({{QStringLiteral("YY"), QStringLiteral("年度"), 40},
                          {QStringLiteral("MM"), QStringLiteral("月份"), 40},
                          {QStringLiteral("INV_WORD"), QStringLiteral("字軌"), 40}});
        grid->setMessage(message);
        grid->setDataSource(source);
    }

    bool show()
    {
        window->resize(360, 240);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        grid->setFocus();
        return true;
    }

    void type(const QString &script) { typeInto(window.get(), script); }

    QString currentCellText() const
    {
        if (grid->cellEditor())
            return grid->cellEditor()->text();
        return grid->model()->index(cache.cache->recNo(), grid->selectedIndex()).data().toString();
    }

    // Every change sent, in order.
    QStringList sent() const
    {
        // Flattens the sends into one list, so the order of the changes is kept but not which of
        // them went out together.
        QStringList texts;
        for (const QList<RowChange> &send : cache.provider->sends)
            texts.append(changeTexts(send));
        return texts;
    }

    // Declared first so that it is destroyed last. The window takes the source and the grid down
    // with it while the dataset they refer to is still there.
    CacheFixture cache;
    std::unique_ptr<QWidget> window;
    TDataSource *source;
    TbsSkinMessage *message;
    TbsSkinDBGrid *grid;
};

// The accessible names of `widget`'s accessible children with `role`.
QStringList accessibleNames(QAccessibleInterface *widget, QAccessible::Role role)
{
    // Collects the names in child order, so for column headers the list follows the columns from
    // left to right. Children with another role are passed over.
    QStringList names;
    for (int index = 0; index < widget->childCount(); ++index) {
        QAccessibleInterface *child = widget->child(index);
        if (child && child->role() == role)
            names.append(child->text(QAccessible::Name));
    }
    return names;
}

} // namespace

// Lets the `state` columns of the data functions hold a DataState in a QVariant. It stands outside
// the anonymous namespace because the macro needs global scope.
Q_DECLARE_METATYPE(dravik::DataState)

class TestDbGrid : public QObject {
    Q_OBJECT

private slots:
    void showsTitlesWidthsAndIndicatorColumn();
    void showsOnlyTitlesWithoutOpenData_data();
    void showsOnlyTitlesWithoutOpenData();
    void indicatorMarksTheCurrentRowByState_data();
    void indicatorMarksTheCurrentRowByState();
    void drawsWithTheSkinsColours_data();
    void drawsWithTheSkinsColours();
    void followsSkinChanges();
    void mouseWheelDoesNotMoveTheRecord();
    void viewHoldsTheRecordsOnScreen_data();
    void viewHoldsTheRecordsOnScreen();
    void scrollBarMovesThePageNotTheRecord();
    void skinnedScrollBarRangesOverTheRecords_data();
    void skinnedScrollBarRangesOverTheRecords();
    void resizingChangesTheRowsHeld();
    void pageFollowsTheChangesOfTheRecordCache_data();
    void pageFollowsTheChangesOfTheRecordCache();
    void readAgainTheCurrentRecordKeepsItsLine_data();
    void readAgainTheCurrentRecordKeepsItsLine();

    void keyboard_data();
    void keyboard();
    void onKeyPressSeesEveryCharacterFirst();
    void onKeyPressMayChangeOrSwallowTheCharacter();
    void errorInOnKeyPressIsShownAndEndsTheKey();
    void enterAsTabKeepsTheOrderOfABurst_data();
    void enterAsTabKeepsTheOrderOfABurst();
    void refusedSaveKeepsRowAndCell_data();
    void refusedSaveKeepsRowAndCell();
    void ctrlDeleteAsksBeforeDeleting_data();
    void ctrlDeleteAsksBeforeDeleting();
    void ctrlDeleteInAnEmptyTableAsksNothing();

    void cellEditorHoldsWhatTheColumnHolds_data();
    void cellEditorHoldsWhatTheColumnHolds();
    void cellEditorCountsAsTheRecordCacheCounts_data();
    void cellEditorCountsAsTheRecordCacheCounts();
    void aValueLongerThanItsColumnCanBeShortened_data();
    void aValueLongerThanItsColumnCanBeShortened();
    void untouchedNewRowGoesWhenTheFocusLeaves_data();
    void untouchedNewRowGoesWhenTheFocusLeaves();
    void escNeverReachesTheWindow();
    void screenReaderReadsTheGrid();
    void openEditorShowsTheCurrentCellsTint_data();
    void openEditorShowsTheCurrentCellsTint();
    void mouse_data();
    void mouse();
    void copyTakesTheCurrentCellsText_data();
    void copyTakesTheCurrentCellsText();

    void keyboardOverTheRecordCache_data();
    void keyboardOverTheRecordCache();
    void redrawsWhatEachChangeOfTheCacheTouched_data();
    void redrawsWhatEachChangeOfTheCacheTouched();
};

void TestDbGrid::showsTitlesWidthsAndIndicatorColumn()
{
    GridFixture fixture(threeRows);
    QVERIFY(fixture.show());
    const TbsSkinDBGrid *grid = fixture.grid;
    // The second title comes from the field, since the fixture gives that column an empty one.
    const QStringList titles = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    const QList<int> widths = {39, 43, 51};
    QCOMPARE(grid->model()->columnCount(), 3);
    for (int column = 0; column < 3; ++column) {
        // An empty title shows the field's display label.
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
        QCOMPARE(grid->horizontalHeader()->sectionSize(column), widths[column]);
    }
    // The vertical header is the indicator column, with a fixed width of its own.
    QCOMPARE(grid->verticalHeader()->width(), GridFixedHeader::indicatorWidth);
    // Rows and titles are 20 high. The paging tests turn rows into pixels with this number, so a
    // change of the row height would upset them as well.
    QCOMPARE(grid->rowHeight(0), 20);
    QCOMPARE(grid->horizontalHeader()->height(), 20);
    QCOMPARE(grid->model()->index(1, 2).data().toString(), QStringLiteral("c2"));
    // Three narrow columns need no scroll bars.
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    QVERIFY(!grid->verticalScrollBar()->isVisible());

    // A column the user drags wider keeps its new width.
    fixture.grid->horizontalHeader()->resizeSection(1, 70);
    // Dragging the header has to reach the grid's own column list, not just the view, so the width
    // is read back from columns().
    QCOMPARE(grid->columns().at(1).width, 70);
}

void TestDbGrid::showsOnlyTitlesWithoutOpenData_data()
{
    QTest::addColumn<bool>("withSource");
    QTest::newRow("no data source") << false;
    QTest::newRow("closed dataset") << true;
}

void TestDbGrid::showsOnlyTitlesWithoutOpenData()
{
    QFETCH(bool, withSource);
    GridFixture fixture(threeRows);
    // Closing alone gives the second row of the test. The first row takes the source away as well,
    // so the grid then has nothing to ask.
    fixture.data->close();
    if (!withSource)
        fixture.grid->setDataSource(nullptr);
    QVERIFY(fixture.show());
    // The titles come from the column list and not from the records, so they stay although there
    // are no rows.
    QCOMPARE(fixture.grid->model()->rowCount(), 0);
    QCOMPARE(fixture.grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Alpha"));
    // Typing and moving find nothing to act on.
    fixture.type(QStringLiteral("x<Down><Ins>"));
    QCOMPARE(fixture.grid->cellEditor(), nullptr);
    // Neither the typed x nor Insert may open the dataset or start a record, so the state has to
    // remain Inactive.
    QCOMPARE(fixture.data->state(), DataState::Inactive);
}

void TestDbGrid::indicatorMarksTheCurrentRowByState_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("indicator");
    // The expected indicator is kept as an int, which a column can hold without registering the
    // enum.
    QTest::newRow("browse: arrow") << "<Down>" << 1 << int(RecordIndicator::Current);
    QTest::newRow("edit: I-beam") << "<Down>x" << 1 << int(RecordIndicator::Editing);
    // Ctrl+End goes to the last record, number 2, and Down appends behind it. The star is
    // therefore expected on row 3, a row the table did not have before.
    QTest::newRow("insert: star") << "<C-End><Down>" << 3 << int(RecordIndicator::Inserting);
}

void TestDbGrid::indicatorMarksTheCurrentRowByState()
{
    QFETCH(QString, keys);
    QFETCH(int, row);
    QFETCH(int, indicator);
    GridFixture fixture(threeRows);
    QVERIFY(fixture.show());
    fixture.type(keys);
    // The cast also proves that the grid really uses its own header class, since it gives null for
    // a plain QHeaderView.
    auto *indicators = qobject_cast<GridFixedHeader *>(fixture.grid->verticalHeader());
    QVERIFY(indicators);
    // Goes through the other rows as well, so a mark left behind on the row the cursor came from
    // is found.
    for (int each = 0; each < fixture.grid->model()->rowCount(); ++each)
        QCOMPARE(int(indicators->indicator(each)), each == row ? indicator : int(RecordIndicator::None));
}

void TestDbGrid::drawsWithTheSkinsColours_data()
{
    QTest::addColumn<QString>("skin");
    QTest::newRow("jade") << "jade";
    QTest::newRow("ember") << "ember";
    QTest::newRow("no skin") << "none";
}

void TestDbGrid::drawsWithTheSkinsColours()
{
    QFETCH(QString, skin);
    GridFixture fixture(threeRows);
    TbsSkinData *skinData = makeSkin(skin, fixture.window.get());
    fixture.grid->setSkinData(skinData);
    // Set by the test and not by the skin, so the grid lines can be told from the skin's colours
    // in the image.
    const QColor lines(0x12, 0x34, 0x56);
    fixture.grid->setGridLineColor(lines);
    QVERIFY(fixture.show());

    // Without a skin, a default SkinControl stands in. It has no FaceColor, so the call below
    // returns its fallback, the application's base colour, and the same checks serve all three
    // rows.
    const SkinControl element = skinData ? skinData->control(QStringLiteral("grid")) : SkinControl();
    const QColor face = element.color(QStringLiteral("FaceColor"), QApplication::palette().color(QPalette::Base));
    const QFont font = element.font();
    QCOMPARE(fixture.grid->font().families(), font.families());
    // Without a skin the grid's text is expected to be 14 pixels high.
    QCOMPARE(fixture.grid->font().pixelSize(), skinData ? font.pixelSize() : 14);

    QWidget *viewport = fixture.grid->viewport();
    // Grabs the viewport alone, so the points below are counted without the titles and the
    // indicator column.
    const QImage shown = viewport->grab().toImage();
    // Below the rows: the face; the line under a (not current) row: the
    // grid line colour.
    QCOMPARE(shown.pixelColor(viewport->width() / 2, viewport->height() - 5), face);
    // Row 1 is used because the cursor stands on row 0, and a current row may be drawn
    // differently.
    const QRect cell = fixture.grid->visualRect(fixture.grid->model()->index(1, 1));
    // The view's cell rectangle stops short of its grid lines.
    QCOMPARE(shown.pixelColor(cell.center().x(), cell.bottom() + 1), lines);
    QCOMPARE(shown.pixelColor(cell.right() + 1, cell.center().y()), lines);
}

void TestDbGrid::followsSkinChanges()
{
    GridFixture fixture(threeRows);
    TbsSkinData *skinData = makeSkin(QStringLiteral("jade"), fixture.window.get());
    fixture.grid->setSkinData(skinData);
    QVERIFY(fixture.show());
    // Loads another skin into the same skin data object and tells the grid nothing. The checks
    // follow without waiting for events, so the grid has to take up the new look while the skin is
    // being loaded.
    skinData->loadSkin(TbsCompressedStoredSkin(QStringLiteral(":/skins/ember.skz"), nullptr));
    const QColor emberFace = skinData->control(QStringLiteral("grid")).color(QStringLiteral("FaceColor"), QColor());
    // The fallback given above is an invalid colour, so this shows that the skin has a face colour
    // of its own and the comparison is not between two defaults.
    QVERIFY(emberFace.isValid());
    QCOMPARE(fixture.grid->palette().color(QPalette::Base), emberFace);
    const QImage shown = fixture.grid->viewport()->grab().toImage();
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() - 5), emberFace);
}

void TestDbGrid::mouseWheelDoesNotMoveTheRecord()
{
    GridFixture fixture(threeRows);
    fixture.grid->setUseMouseWheel(false);
    QVERIFY(fixture.show());
    QWidget *viewport = fixture.grid->viewport();
    const QPointF at(viewport->width() / 2.0, 10);
    // An angle of -120 is one notch towards the user. The event goes straight to the viewport,
    // where the view receives its wheel events.
    QWheelEvent down(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &down);
    // Three records fit on the page, so there is nothing to scroll either. The wheel must not be
    // turned into a step to the next record.
    QCOMPARE(fixture.data->recNo(), 0);
}

namespace {

// Forty records, a0 to a39: more than a page of the grid.
QString longTable(int records = 40)
{
    // Writes the records in the form parseRows reads. The number stands in the first two fields,
    // so the text of a cell tells which record it belongs to: record 12 is "a12,b12,c".
    QStringList rows;
    for (int record = 0; record < records; ++record)
        rows.append(QStringLiteral("a%1,b%1,c").arg(record));
    return rows.join(QLatin1Char('|'));
}

// The grid's full rows, as the fixture sizes it.
constexpr int pageRows = 10;

// The text of the first cell of the row `fromTop` rows under the titles.
QString shownInRow(const TbsSkinDBGrid &grid, int fromTop)
{
    // Aims two pixels into the first column and at the middle of a 20-pixel row, so row 3 is
    // looked up at y 70. Where there is no row, the index is invalid and the text comes out empty.
    const QModelIndex cell = grid.indexAt(QPoint(grid.columnViewportPosition(0) + 2, fromTop * 20 + 10));
    return cell.data().toString();
}

// What the grid shows of the current record: the text of the current
// cell, and whether the indicator column marks its row.
void verifyCurrentRowShows(const TbsSkinDBGrid &grid, int recNo)
{
    // Meant for the table of 40 records: numbers 0 to 39 are stored records and 40 is the appended
    // one. A failed check in here leaves only this helper, and the calling test runs on.
    const QModelIndex current = grid.currentIndex();
    QVERIFY(current.isValid());
    // An appended record is blank.
    QCOMPARE(current.data().toString(), recNo < 40 ? QStringLiteral("a%1").arg(recNo) : QString());
    const QRect cell = grid.visualRect(current);
    // The whole cell has to be in view, so a current record on the partly shown bottom row fails.
    QVERIFY(grid.viewport()->rect().contains(cell));
    auto *indicators = qobject_cast<GridFixedHeader *>(grid.verticalHeader());
    QCOMPARE(indicators->indicator(current.row()), recNo < 40 ? RecordIndicator::Current : RecordIndicator::Inserting);
}

} // namespace

void TestDbGrid::viewHoldsTheRecordsOnScreen_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("topRecord");
    QTest::newRow("opened") << "" << 0 << 0;
    // Ten presses from record 0 reach record 10. Ten full rows show 0 to 9, so the page has to
    // move by one to hold it.
    QTest::newRow("Down past the bottom edge moves the page by one")
        << QString("<Down>").repeated(pageRows) << pageRows << 1;
    // Ctrl+End shows records 30 to 39. Ten presses of Up lead to 29, one above the page, which
    // therefore starts at 29.
    QTest::newRow("Up past the top edge moves it back by one")
        << "<C-End>" + QString("<Up>").repeated(pageRows) << 39 - pageRows << 39 - pageRows;
    QTest::newRow("Ctrl+End shows the last page") << "<C-End>" << 39 << 40 - pageRows;
    QTest::newRow("Ctrl+Home after it the first") << "<C-End><C-Home>" << 0 << 0;
    // The cursor moves by the number of full rows, from 0 to 10, and the page follows only as far
    // as needed, to start at 1.
    QTest::newRow("Page Down") << "<PgDn>" << pageRows << 1;
    // Page Down twice gives record 20 on a page that starts at 11. Page Up goes back to 10, one
    // above it, so the page then starts at 10.
    QTest::newRow("Page Down, Page Up") << "<PgDn><PgDn><PgUp>" << pageRows << pageRows;
    // Eleven rows are on the screen, the last one cut off. Ctrl+Down counts that one as the last
    // row and goes to record 10, and the page moves by one to show it whole.
    QTest::newRow("Ctrl+Down to the row partly shown") << "<C-Down>" << pageRows << 1;
    // The appended record is number 40 of now 41, so the last page starts at 31.
    QTest::newRow("Down at the last row appends in view") << "<C-End><Down>" << 40 << 41 - pageRows;
}

void TestDbGrid::viewHoldsTheRecordsOnScreen()
{
    QFETCH(QString, keys);
    QFETCH(int, recNo);
    QFETCH(int, topRecord);
    GridFixture fixture(longTable());
    QVERIFY(fixture.show());
    // Confirms that the grid holds as many full rows as the expected numbers assume. A different
    // frame or title height would show up here first.
    QCOMPARE(fixture.grid->viewport()->height() / 20, pageRows);
    fixture.type(keys);
    settle();

    TbsSkinDBGrid &grid = *fixture.grid;
    QCOMPARE(fixture.data->recNo(), recNo);
    verifyCurrentRowShows(grid, recNo);
    QCOMPARE(shownInRow(grid, 0), topRecord < 40 ? QStringLiteral("a%1").arg(topRecord) : QString());
    // The full rows and the one partly shown under them, no more.
    QCOMPARE(grid.model()->rowCount(), std::min(pageRows + 1, fixture.data->recordCount() - topRecord));
    // The bar counts records, not pixels: its value is the first record shown and its maximum the
    // first record of the last page. For 40 records that is 30, and 31 once one has been appended.
    const QScrollBar &bar = *grid.verticalScrollBar();
    QVERIFY(bar.isVisible());
    QCOMPARE(bar.value(), topRecord);
    QCOMPARE(bar.maximum(), fixture.data->recordCount() - pageRows);
    QCOMPARE(bar.pageStep(), pageRows);
}

void TestDbGrid::scrollBarMovesThePageNotTheRecord()
{
    GridFixture fixture(longTable());
    QVERIFY(fixture.show());
    TbsSkinDBGrid &grid = *fixture.grid;
    // Moves the page through the bar alone. Everything down to the next key press checks that the
    // dataset's cursor stayed at record 0.
    grid.verticalScrollBar()->setValue(20);
    QCOMPARE(shownInRow(grid, 0), QStringLiteral("a20"));
    QCOMPARE(shownInRow(grid, pageRows - 1), QStringLiteral("a29"));
    QCOMPARE(fixture.data->recNo(), 0);
    // Off the page, the current record has no cell and no mark.
    QVERIFY(!grid.currentIndex().isValid());
    // A mark on some row of the page would point at a record that is not the current one.
    auto *indicators = qobject_cast<GridFixedHeader *>(grid.verticalHeader());
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        QCOMPARE(indicators->indicator(row), RecordIndicator::None);

    // The next move brings the page back to the record, as a view
    // scrolls the current row into sight.
    fixture.type(QStringLiteral("<Down>"));
    QCOMPARE(fixture.data->recNo(), 1);
    // From a page starting at 20, record 1 comes into view with the least movement as the top row,
    // so the bar has to read 1.
    QCOMPARE(grid.verticalScrollBar()->value(), 1);
    verifyCurrentRowShows(grid, 1);

    // The wheel scrolls three rows a notch.
    QWidget *viewport = grid.viewport();
    const QPointF at(viewport->width() / 2.0, 10);
    // One notch down, as in the test with the wheel turned off. Here the grid has its default
    // setting, so the page goes from 1 to 4 and the record stays.
    QWheelEvent down(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &down);
    QCOMPARE(grid.verticalScrollBar()->value(), 4);
    QCOMPARE(shownInRow(grid, 0), QStringLiteral("a4"));
    QCOMPARE(fixture.data->recNo(), 1);

    // A typed cell scrolled out of sight and back keeps its text.
    fixture.type(QStringLiteral("<Down>xy"));
    // The cursor stands on record 2, whose row leaves the page here, and the editor has to close
    // with it. The typed text must be kept somewhere else by then.
    grid.verticalScrollBar()->setValue(30);
    QCOMPARE(grid.cellEditor(), nullptr);
    grid.verticalScrollBar()->setValue(0);
    // Scrolling is not leaving the record: the edit is still under way, neither saved nor
    // cancelled.
    QCOMPARE(fixture.data->state(), DataState::Edit);
    QCOMPARE(fixture.currentCellText(), QStringLiteral("xy"));
}

// Where the thumb of `bar` stands, as its style lays the bar out.
static QRect thumbOf(const QScrollBar &bar)
{
    // The grid's bar is not an InspectedBar and initStyleOption is protected, so the option is
    // filled in from the bar's public properties. Range, page step and position decide the thumb's
    // length and place, so a value left out would give a wrong rectangle.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
}

void TestDbGrid::skinnedScrollBarRangesOverTheRecords_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("dragTo");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("topRecord");
    // The first record of the last page: 250 records less 10 full rows is 240, which is also the
    // bar's maximum.
    const int lastTop = 250 - pageRows;
    // dragTo: where the thumb is dragged to, in hundredths of the track
    // (-1: not dragged).
    QTest::newRow("Page Down") << "<PgDn>" << -1 << pageRows << 1;
    // Record 20 has to be the last full row, so the page starts at 11.
    QTest::newRow("Page Down twice") << "<PgDn><PgDn>" << -1 << 2 * pageRows << pageRows + 1;
    QTest::newRow("Ctrl+End") << "<C-End>" << -1 << 249 << lastTop;
    // The last page starts at 240. Page Up from 249 goes to 239, one above it, and the page moves
    // up by one.
    QTest::newRow("Ctrl+End, Page Up") << "<C-End><PgUp>" << -1 << 249 - pageRows << 249 - pageRows;
    QTest::newRow("Ctrl+End, Ctrl+Home") << "<C-End><C-Home>" << -1 << 0 << 0;
    // In the rows with a drag, the record stays where the keys left it, while the page goes where
    // the thumb does.
    QTest::newRow("thumb dragged to the end") << "" << 100 << 0 << lastTop;
    QTest::newRow("thumb dragged half way") << "" << 50 << 0 << lastTop / 2;
    QTest::newRow("Ctrl+End, thumb dragged to the start") << "<C-End>" << 0 << 249 << 0;
}

void TestDbGrid::skinnedScrollBarRangesOverTheRecords()
{
    QFETCH(QString, keys);
    QFETCH(int, dragTo);
    QFETCH(int, recNo);
    QFETCH(int, topRecord);
    GridFixture fixture(longTable(250));
    fixture.grid->setSkinData(makeSkin(QStringLiteral("ember"), fixture.window.get()));
    QVERIFY(fixture.show());
    TbsSkinDBGrid &grid = *fixture.grid;
    QScrollBar &bar = *grid.verticalScrollBar();
    // The arithmetic below takes the buttons to be as long as the bar is wide, 16 pixels, so the
    // skinned width is checked first.
    QCOMPARE(bar.width(), 16);
    fixture.type(keys);
    if (dragTo >= 0) {
        const QRect thumb = thumbOf(bar);
        // The pixels the thumb can travel: the bar less its two buttons and the thumb itself. A
        // bar of 240 with a thumb of 20 would leave 240 - 32 - 20 = 188.
        const int room = bar.height() - 2 * bar.width() - thumb.height();
        const QPoint from = thumb.center();
        // First takes back the distance the thumb already stands from the start of the track, then
        // adds the wanted share of the room. With a room of 188, half way is 94 pixels from the
        // start wherever the thumb was before.
        const QPoint to(from.x(), from.y() - (thumb.top() - bar.width()) + room * dragTo / 100);
        QTest::mousePress(&bar, Qt::LeftButton, {}, from);
        // Stops once on the way, so the thumb is dragged in two moves and not in one jump.
        QTest::mouseMove(&bar, (from + to) / 2);
        QTest::mouseMove(&bar, to);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
    }
    settle();

    QCOMPARE(fixture.data->recNo(), recNo);
    // Dragged half way, the window lands within what one pixel of the
    // track stands for.
    const int slack = dragTo == 50 ? bar.maximum() / (bar.height() - 2 * bar.width()) + 1 : 0;
    QVERIFY2(std::abs(bar.value() - topRecord) <= slack, qPrintable(QString::number(bar.value())));
    // Compares with the value the bar really has, so the slack above does not weaken the check
    // that rows and bar agree.
    QCOMPARE(shownInRow(grid, 0), QStringLiteral("a%1").arg(bar.value()));
    QCOMPARE(bar.maximum(), 250 - pageRows);
    // The thumb stands where the window does: at either end of the track
    // for the first and last pages.
    const QRect thumb = thumbOf(bar);
    // At the first page the thumb has to touch the upper button, whose length is the bar's width.
    if (bar.value() == 0)
        QCOMPARE(thumb.top(), bar.width());
    // QRect's bottom is the last pixel inside, hence the 1 taken off: the thumb ends right before
    // the lower button.
    if (bar.value() == bar.maximum())
        QCOMPARE(thumb.bottom(), bar.height() - bar.width() - 1);
}

void TestDbGrid::resizingChangesTheRowsHeld()
{
    GridFixture fixture(longTable());
    QVERIFY(fixture.show());
    TbsSkinDBGrid &grid = *fixture.grid;
    fixture.type(QStringLiteral("<C-End>"));
    // A hundred pixels more hold five more rows. The cursor is on the last record, so the page has
    // to fill from above and start at 25, without blank space under record 39.
    grid.resize(grid.width(), grid.height() + 5 * 20);
    settle();
    // At the end of the table no partly shown record follows, so there are 15 rows and not 16.
    QCOMPARE(grid.model()->rowCount(), pageRows + 5);
    QCOMPARE(grid.verticalScrollBar()->pageStep(), pageRows + 5);
    QCOMPARE(shownInRow(grid, 0), QStringLiteral("a%1").arg(40 - pageRows - 5));
    verifyCurrentRowShows(grid, 39);

    // Shorter, the page keeps the current record on screen.
    grid.resize(grid.width(), grid.height() - 8 * 20);
    settle();
    // Fifteen rows less eight leaves seven. The page has to start later, at record 33, or the
    // current record would fall below the bottom edge.
    QCOMPARE(grid.model()->rowCount(), pageRows - 3);
    verifyCurrentRowShows(grid, 39);
}

void TestDbGrid::pageFollowsTheChangesOfTheRecordCache_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<int>("topRecord");
    QTest::newRow("the last record deleted") << QStringList{"last", "delete"} << 29 - pageRows;
    QTest::newRow("a record appended") << QStringList{"last", "append"} << 31 - pageRows;
    QTest::newRow("the appended record dropped") << QStringList{"last", "append", "cancel"} << 30 - pageRows;
    QTest::newRow("a record inserted at the top") << QStringList{"last", "first", "insert"} << 0;
    QTest::newRow("read again, on the same record") << QStringList{"last", "refresh"} << 30 - pageRows;
    // The view makes the row below a deleted current row current at once;
    // the page stays put until the grid places it for the dataset's record.
    const auto nexts = [](int count) { return QStringList(count, QStringLiteral("next")); };
    QTest::newRow("the current record on the last full row deleted")
        << QStringList{"first"} + nexts(pageRows - 1) + QStringList{"delete"} << 0;
    QTest::newRow("the same, the page moved down to it")
        << QStringList{"first"} + nexts(27) + QStringList{"delete"} << 28 - pageRows;
}

void TestDbGrid::pageFollowsTheChangesOfTheRecordCache()
{
    QFETCH(QStringList, operations);
    QFETCH(int, topRecord);
    // The view complains of the rows it was told about that the page no
    // longer has.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    TableRows table = trackTable();
    table.rows.clear();
    for (int record = 0; record < 30; ++record)
        table.rows.append({bytes(QByteArray::number(2000 + record)), bytes("01"), bytes("AB"), bytes("1 "),
                           std::nullopt, std::nullopt});
    CacheGridFixture fixture(QByteArray("NONE"), table);
    QVERIFY(fixture.show());
    fixture.cache.run(operations);
    settle();
    settle();

    TbsSkinDBGrid &grid = *fixture.grid;
    TClientDataSet &cache = *fixture.cache.cache;
    QCOMPARE(grid.verticalScrollBar()->value(), topRecord);
    QCOMPARE(grid.verticalScrollBar()->maximum(), cache.recordCount() - pageRows);
    QCOMPARE(shownInRow(grid, 0), fixture.cache.text(topRecord, QStringLiteral("YY")));
    QCOMPARE(grid.currentIndex().data().toString(), fixture.cache.currentText(QStringLiteral("YY")));
    QCOMPARE(grid.model()->rowCount(), std::min(pageRows + 1, cache.recordCount() - topRecord));
    const QRect area(grid.mapTo(fixture.window.get(), QPoint(0, 0)), grid.size());
    const QImage onScreen = fixture.window->screen()->grabWindow(fixture.window->winId()).toImage().copy(area);
    const QImage drawnAfresh = grid.grab().toImage();
    QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32), drawnAfresh.convertToFormat(QImage::Format_RGB32));
}

void TestDbGrid::readAgainTheCurrentRecordKeepsItsLine_data()
{
    // The table as read again: the tracks from `keptFrom` to `keptTo`, each
    // YY 1000 + its first place, under `addedOnTop` new ones.
    QTest::addColumn<int>("keptFrom");
    QTest::addColumn<int>("keptTo");
    QTest::addColumn<int>("addedOnTop");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("line");

    QTest::newRow("unchanged") << 0 << 5000 << 0 << 330 << "1330" << 4;
    QTest::newRow("rows added above it") << 0 << 5000 << 3 << 333 << "1330" << 4;
    QTest::newRow("rows above it deleted: as near its line as the top allows") << 328 << 5000 << 0 << 2 << "1330" << 2;
    QTest::newRow("it and all after it deleted: the last row, as near its line as the end allows")
        << 0 << 200 << 0 << 199 << "1199" << pageRows - 1;
}

// At track 330 of 5,000, on the fifth line of the screen, the clerk reads
// the table again after another program changed it.
void TestDbGrid::readAgainTheCurrentRecordKeepsItsLine()
{
    QFETCH(int, keptFrom);
    QFETCH(int, keptTo);
    QFETCH(int, addedOnTop);
    QFETCH(int, recNo);
    QFETCH(QString, shown);
    QFETCH(int, line);
    // Makes a row that differs from the others in its year alone. The remaining values just have
    // to fill the six fields.
    const auto track = [](int year) {
        return RowValues{QByteArray::number(year), bytes("01"), bytes("AB"), bytes("1 "), std::nullopt, std::nullopt};
    };
    TableRows table = trackTable();
    table.rows.clear();
    for (int record = 0; record < 5000; ++record)
        table.rows.append(track(1000 + record));
    CacheGridFixture fixture(QByteArray("NONE"), table);
    QVERIFY(fixture.show());
    TbsSkinDBGrid &grid = *fixture.grid;
    // Scrolls without moving the cursor, then clicks on the fifth line, at y 90. That is record
    // 326 + 4 = 330, reached with the page left in place.
    grid.verticalScrollBar()->setValue(326);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(grid.columnViewportPosition(0) + 2, 4 * 20 + 10));
    TClientDataSet &cache = *fixture.cache.cache;
    QCOMPARE(cache.recNo(), 330);
    QCOMPARE(grid.currentIndex().row(), 4);

    // Changes what the provider will deliver next. The records already in the cache stay as they
    // are until the refresh.
    QList<RowValues> &rows = fixture.cache.provider->table.rows;
    // Keeps the tracks from keptFrom up to but not including keptTo: 0 and 200 leave the years
    // 1000 to 1199.
    rows = rows.mid(keptFrom, keptTo - keptFrom);
    // The years from 900 on are not used by the kept tracks, so an added row cannot be mistaken
    // for one of them.
    for (int added = 0; added < addedOnTop; ++added)
        rows.prepend(track(900 + added));
    fixture.cache.run("refresh");
    settle();

    QCOMPARE(cache.recNo(), recNo);
    QCOMPARE(fixture.cache.currentText(QStringLiteral("YY")), shown);
    // The current index has to name the row on the page, which is a different number from the
    // record's own.
    QCOMPARE(grid.currentIndex().row(), line);
    QCOMPARE(grid.currentIndex().data().toString(), shown);
    QCOMPARE(shownInRow(grid, line), shown);
    QVERIFY(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())));
    // The first record on the page follows from the other two numbers. For the added rows it is
    // 333 - 4 = 329.
    QCOMPARE(grid.verticalScrollBar()->value(), recNo - line);
    auto *indicators = qobject_cast<GridFixedHeader *>(grid.verticalHeader());
    // Looks at the other rows too, as the mark of the old place must not survive the reading.
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        QCOMPARE(indicators->indicator(row), row == line ? RecordIndicator::Current : RecordIndicator::None);
    const QRect area(grid.mapTo(fixture.window.get(), QPoint(0, 0)), grid.size());
    const QImage onScreen = fixture.window->screen()->grabWindow(fixture.window->winId()).toImage().copy(area);
    QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32),
             grid.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestDbGrid::keyboard_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("keys");
    // What the dataset holds at the end. An edit or a new row that was not saved is not in it, so
    // it can differ from the text the cell shows.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("column");
    QTest::addColumn<DataState>("state");
    // Whether a cell editor is open at the end. Moves that take the editor along and moves that do
    // not are told apart by this.
    QTest::addColumn<bool>("editorShown");
    QTest::addColumn<QString>("cellText");

    const QString unchanged = threeRows;
    const auto browse = DataState::Browse;
    const auto edit = DataState::Edit;
    const auto insert = DataState::Insert;

    // Tab and Shift+Tab.
    QTest::newRow("Tab: next column") << threeRows << "<Tab>" << unchanged << 0 << 1 << browse << false << "b1";
    // From column 0, two Tabs reach column 2 and the third goes on to the first column of the next
    // record.
    QTest::newRow("Tab past the last column: next row")
        << threeRows << "<Tab><Tab><Tab>" << unchanged << 1 << 0 << browse << false << "a2";
    QTest::newRow("Shift+Tab before the first column: prior row's last")
        << threeRows << "<Down><S-Tab>" << unchanged << 0 << 2 << browse << false << "c1";
    QTest::newRow("Tab past the last column of the last row appends")
        << threeRows << "<C-End><End><Tab>" << unchanged << 3 << 0 << insert << false << "";
    // An appended row that is still untouched is not followed by another one. Tab goes round
    // within it, so holding Tab does not pile up blank rows.
    QTest::newRow("Tab in an untouched appended row wraps to its first column")
        << threeRows << "<C-End><Down><End><Tab>" << unchanged << 3 << 0 << insert << false << "";
    // Leaving the record posts it. The editor was open when Tab came, so it opens again in the new
    // cell, unlike in the rows that only move.
    QTest::newRow("Tab from a changed row saves it") << threeRows << "<End>x<Tab>"
                                                     << "a1,b1,x|a2,b2,c2|a3,b3,c3" << 1 << 0 << browse << true << "a2";
    // Saving comes first and appending second: x is stored in the third record, and the cursor
    // ends in a fourth that is not stored yet.
    QTest::newRow("Tab from a changed last row saves it and appends")
        << threeRows << "<C-End><End>x<Tab>"
        << "a1,b1,c1|a2,b2,c2|a3,b3,x" << 3 << 0 << insert << true << "";
    QTest::newRow("Tab takes an open editor along")
        << threeRows << "x<Tab>" << unchanged << 0 << 1 << edit << true << "b1";

    // Typing, Enter, F2, Esc.
    QTest::newRow("typing opens the editor and edits the record")
        << threeRows << "xy" << unchanged << 0 << 0 << edit << true << "xy";
    QTest::newRow("typing into an empty table inserts a row") << ""
                                                              << "x"
                                                              << "" << 0 << 0 << insert << true << "x";
    // Enter puts the text into the record but does not post it. The cell shows x, the stored rows
    // are unchanged and the state is still Edit.
    QTest::newRow("Enter stores the text and hides the editor")
        << threeRows << "x<Enter>" << unchanged << 0 << 0 << edit << false << "x";
    // Enter opens the editor with its text selected, so z replaces a1. In the F2 row below, the
    // same key is added behind it and gives a1z.
    QTest::newRow("Enter shows the editor, text selected")
        << threeRows << "<Enter>z" << unchanged << 0 << 0 << edit << true << "z";
    QTest::newRow("F2 shows the editor, caret at the end")
        << threeRows << "<F2>z" << unchanged << 0 << 0 << edit << true << "a1z";
    QTest::newRow("Backspace edits in the editor")
        << threeRows << "xy<BS>" << unchanged << 0 << 0 << edit << true << "x";
    // After xy and Left the caret is between the two, z makes xzy, and Home and w make wxzy. None
    // of these keys moves the cursor to another cell.
    QTest::newRow("arrows move the caret while editing")
        << threeRows << "xy<Left>z<Home>w" << unchanged << 0 << 0 << edit << true << "wxzy";
    // Esc works in two steps. The first puts the cell back and closes the editor but leaves the
    // record in Edit, and the second, in the next row, cancels the record.
    QTest::newRow("Esc restores a changed cell")
        << threeRows << "x<Esc>" << unchanged << 0 << 0 << edit << false << "a1";
    QTest::newRow("Esc twice cancels the edit")
        << threeRows << "x<Esc><Esc>" << unchanged << 0 << 0 << browse << false << "a1";
    // Enter has closed the editor already, so a single Esc cancels the whole edit and the stored
    // text returns.
    QTest::newRow("Esc after Enter cancels the edit")
        << threeRows << "x<Enter><Esc>" << unchanged << 0 << 0 << browse << false << "a1";
    // The first Esc clears the cell and the second removes the new row. The record that was pushed
    // down, a2, is number 1 again.
    QTest::newRow("Esc twice removes an inserted row")
        << threeRows << "<Down><Ins>x<Esc><Esc>" << unchanged << 1 << 0 << browse << false << "a2";

    // Rows.
    QTest::newRow("Down: next row") << threeRows << "<Down>" << unchanged << 1 << 0 << browse << false << "a2";
    // Right moves to column 1, and Down posts the change on its way to the next record. The column
    // stays the same.
    QTest::newRow("Down saves a changed row") << threeRows << "<Right>x<Down>"
                                              << "a1,x,c1|a2,b2,c2|a3,b3,c3" << 1 << 1 << browse << true << "b2";
    QTest::newRow("Down at the last row appends")
        << threeRows << "<C-End><Down>" << unchanged << 3 << 0 << insert << false << "";
    QTest::newRow("Down in an untouched appended row does nothing")
        << threeRows << "<C-End><Down><Down>" << unchanged << 3 << 0 << insert << false << "";
    // With no record to go down from, Down starts the first one.
    QTest::newRow("Down into an empty table appends") << ""
                                                      << "<Down>"
                                                      << "" << 0 << 0 << insert << false << "";
    QTest::newRow("Up: prior row") << threeRows << "<Down><Down><Up>" << unchanged << 1 << 0 << browse << false << "a2";
    // An untouched new row is dropped, not saved, so no blank record reaches the stored rows.
    QTest::newRow("Up leaves an untouched appended row and drops it")
        << threeRows << "<C-End><Down><Up>" << unchanged << 2 << 0 << browse << false << "a3";
    // One typed cell is enough to make the row worth saving. The cells nobody filled are stored
    // empty, hence "x,,".
    QTest::newRow("Up from a typed appended row saves it")
        << threeRows << "<C-End><Down>x<Up>"
        << "a1,b1,c1|a2,b2,c2|a3,b3,c3|x,," << 2 << 0 << browse << true << "a3";
    // The new row takes the number of the current record and pushes that one down. It is not
    // posted yet, so the stored rows are unchanged.
    QTest::newRow("Insert: new row before the current one")
        << threeRows << "<Down><Ins>" << unchanged << 1 << 0 << insert << false << "";
    // The dropped row gives its number back to a2, so Down ends on record 1 without the number
    // changing.
    QTest::newRow("Down from an untouched inserted row drops it")
        << threeRows << "<Down><Ins><Down>" << unchanged << 1 << 0 << browse << false << "a2";
    // The saved row stays between a1 and a2, where it was inserted, and is not moved to the end.
    QTest::newRow("typed inserted row is saved in its place")
        << threeRows << "<Down><Ins>x<Up>"
        << "a1,b1,c1|x,,|a2,b2,c2|a3,b3,c3" << 0 << 0 << browse << true << "a1";
    QTest::newRow("Ctrl+End / Ctrl+Home") << threeRows << "<C-End>" << unchanged << 2 << 0 << browse << false << "a3";
    QTest::newRow("Ctrl+Home") << threeRows << "<C-End><C-Home>" << unchanged << 0 << 0 << browse << false << "a1";
    QTest::newRow("Ctrl+End while typing saves and takes the editor along")
        << threeRows << "x<C-End>"
        << "x,b1,c1|a2,b2,c2|a3,b3,c3" << 2 << 0 << browse << true << "a3";
    // Starts in the last record, so the change is saved there before the cursor goes to the first.
    // The column is kept, so the cell is b1.
    QTest::newRow("Ctrl+Home while typing") << threeRows << "<C-End><Right>x<C-Home>"
                                            << "a1,b1,c1|a2,b2,c2|a3,x,c3" << 0 << 1 << browse << true << "b1";
    // A page is longer than this table, so the move ends at the last record and appends nothing,
    // unlike Down.
    QTest::newRow("Page Down goes no further than the last row")
        << threeRows << "<PgDn>" << unchanged << 2 << 0 << browse << false << "a3";
    QTest::newRow("Page Up") << threeRows << "<PgDn><PgUp>" << unchanged << 0 << 0 << browse << false << "a1";
    QTest::newRow("Ctrl+Down: last row on the screen")
        << threeRows << "<C-Down>" << unchanged << 2 << 0 << browse << false << "a3";
    QTest::newRow("Ctrl+Up: first row on the screen")
        << threeRows << "<C-Down><C-Up>" << unchanged << 0 << 0 << browse << false << "a1";

    // Columns.
    QTest::newRow("Right, Left") << threeRows << "<Right><Right><Left>" << unchanged << 0 << 1 << browse << false
                                 << "b1";
    QTest::newRow("Right stops at the last column")
        << threeRows << "<End><Right>" << unchanged << 0 << 2 << browse << false << "c1";
    QTest::newRow("Left stops at the first column")
        << threeRows << "<Left>" << unchanged << 0 << 0 << browse << false << "a1";
    QTest::newRow("End, Home") << threeRows << "<End><Home>" << unchanged << 0 << 0 << browse << false << "a1";
    QTest::newRow("Ctrl+Right, Ctrl+Left")
        << threeRows << "<C-Right>" << unchanged << 0 << 2 << browse << false << "c1";
}

void TestDbGrid::keyboard()
{
    QFETCH(QString, rows);
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(int, recNo);
    QFETCH(int, column);
    QFETCH(DataState, state);
    QFETCH(bool, editorShown);
    QFETCH(QString, cellText);

    GridFixture fixture(rows);
    QVERIFY(fixture.show());
    // Watches for boxes that should not come up. It would answer one with OK, so the test would
    // fail on the text it noted and not hang.
    const ModalWatch noBox;
    fixture.type(keys);

    QCOMPARE(noBox.texts, QStringList());
    QCOMPARE(storedRows(*fixture.data), stored);
    QCOMPARE(fixture.data->recNo(), recNo);
    QCOMPARE(fixture.grid->selectedIndex(), column);
    QCOMPARE(fixture.data->state(), state);
    // Compared as a bool, since the rows know only whether an editor is open.
    QCOMPARE(fixture.grid->cellEditor() != nullptr, editorShown);
    QCOMPARE(fixture.currentCellText(), cellText);
    // The view's current cell is the dataset's current record.
    QCOMPARE(fixture.grid->currentIndex(), fixture.grid->model()->index(recNo, column));
}

void TestDbGrid::onKeyPressSeesEveryCharacterFirst()
{
    GridFixture fixture(threeRows);
    QString seen;
    QString cellWhenEnterSeen;
    // Notes the characters in the order they arrive. The text of the cell is read inside the
    // handler, because by the time type() returns the grid has dealt with the key.
    fixture.grid->setOnKeyPress([&](TbsSkinDBGrid &, QChar &key) {
        seen.append(key);
        if (key == QLatin1Char('\r'))
            cellWhenEnterSeen = fixture.currentCellText();
    });
    QVERIFY(fixture.show());
    fixture.type(QStringLiteral("ab<Left><Enter><Tab><Esc><BS>"));
    // Left carries no character and is not in the list, while Enter, Tab, Esc and Backspace are,
    // as control characters.
    QCOMPARE(seen, QStringLiteral("ab\r\t\x1b\b"));
    // It comes before the grid handles the key: the editor was still open.
    QCOMPARE(cellWhenEnterSeen, QStringLiteral("ab"));
}

void TestDbGrid::onKeyPressMayChangeOrSwallowTheCharacter()
{
    GridFixture fixture(threeRows);
    // Tries the three things a handler can do through the reference: a null character swallows the
    // key, Tab is turned into Enter, and other characters become upper case. Of a, x, b and Tab,
    // the grid gets A, B and Enter.
    fixture.grid->setOnKeyPress([](TbsSkinDBGrid &, QChar &key) {
        if (key == QLatin1Char('x'))
            key = QChar();
        else if (key == QLatin1Char('\t'))
            key = QLatin1Char('\r');
        else
            key = key.toUpper();
    });
    QVERIFY(fixture.show());
    fixture.type(QStringLiteral("axb<Tab>"));
    // Tab became Enter: the text is stored, the editor hidden, no move.
    QCOMPARE(fixture.data->fieldText(QStringLiteral("A")), QStringLiteral("AB"));
    // Both checks tell Enter from Tab: a Tab would have moved to column 1 and taken the open
    // editor along.
    QCOMPARE(fixture.grid->cellEditor(), nullptr);
    QCOMPARE(fixture.grid->selectedIndex(), 0);
}

void TestDbGrid::errorInOnKeyPressIsShownAndEndsTheKey()
{
    GridFixture fixture(threeRows);
    fixture.grid->setOnKeyPress([](TbsSkinDBGrid &grid, QChar &key) {
        // Lets the x through, so that an editor with text in it is open when the Enter fails.
        if (key != QLatin1Char('\r'))
            return;
        // The Tab is queued before the error is thrown. The grid has to forget it, or the cursor
        // would move on although the key failed.
        grid.sendKeystrokeAfterCurrent(Qt::Key_Tab);
        throw DravikError(QStringLiteral("Not now"));
    });
    QVERIFY(fixture.show());
    const ModalWatch boxes;
    fixture.type(QStringLiteral("x<Enter>"));
    // The box shows the message with a full stop added to the text that was thrown.
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Not now.")});
    // Neither the Enter nor the Tab it queued was handled.
    QVERIFY(fixture.grid->cellEditor());
    QCOMPARE(fixture.currentCellText(), QStringLiteral("x"));
    QCOMPARE(fixture.grid->selectedIndex(), 0);
}

void TestDbGrid::enterAsTabKeepsTheOrderOfABurst_data()
{
    QTest::addColumn<bool>("burst");
    // Both ways of typing have to end in the same state. The second row is the plain case the
    // burst is measured against.
    QTest::newRow("keys queued at once") << true;
    QTest::newRow("keys one by one") << false;
}

void TestDbGrid::enterAsTabKeepsTheOrderOfABurst()
{
    QFETCH(bool, burst);
    GridFixture fixture(threeRows);
    // The handler leaves the Enter as it is and asks for a Tab after it. Enter then stores the
    // text and closes the editor, and the Tab moves on.
    fixture.grid->setOnKeyPress([](TbsSkinDBGrid &grid, QChar &key) {
        if (key == QLatin1Char('\r'))
            grid.sendKeystrokeAfterCurrent(Qt::Key_Tab);
    });
    QVERIFY(fixture.show());
    fixture.type(QStringLiteral("<C-End><Down>"));
    // The entry has to begin in a new row at the end, or it would overwrite the third record.
    QCOMPARE(fixture.data->state(), DataState::Insert);

    // The first two Enters lead to the next column. The third Tab leaves the last column, which
    // saves the row and appends another.
    const QString entry = QStringLiteral("2026\r12\rAB\r");
    // In a burst the 12 is already queued when the first Enter is handled. A Tab put at the end of
    // the queue would come after it, and the text would land in the wrong cell, so the Tab has to
    // go ahead of the waiting keys.
    if (burst)
        fixture.typeInBurst(entry);
    else
        fixture.type(entry);

    // The fresh row is not posted, so four rows are stored while the cursor stands on number 4,
    // the fifth.
    QCOMPARE(fixture.data->rowCount(), 4);
    QCOMPARE(fixture.data->row(3), QStringList({"2026", "12", "AB"}));
    // The grid is at the end of the table again: a fresh row for the next entry.
    QCOMPARE(fixture.data->state(), DataState::Insert);
    QCOMPARE(fixture.data->recNo(), 4);
    QCOMPARE(fixture.grid->selectedIndex(), 0);
    // Enter closed the editor before the Tab moved, so none was there to be taken along.
    QCOMPARE(fixture.grid->cellEditor(), nullptr);
}

void TestDbGrid::refusedSaveKeepsRowAndCell_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<DataState>("state");
    // The last key of each script is the one that tries to leave the record and so to post it. The
    // keys before it move between columns and save nothing.
    QTest::newRow("silent abort, appended row") << true << "<C-End><Down>2026<Tab>12<Tab>AB<Tab>" << DataState::Insert;
    QTest::newRow("error, appended row") << false << "<C-End><Down>2026<Tab>12<Tab>AB<Tab>" << DataState::Insert;
    // Tab does not leave the record until after its last column, so the edited row uses Down to
    // force the save.
    QTest::newRow("silent abort, edited row") << true << "<C-End>2026<Tab>12<Tab>AB<Down>" << DataState::Edit;
    QTest::newRow("error, edited row") << false << "<C-End>2026<Tab>12<Tab>AB<Down>" << DataState::Edit;
}

void TestDbGrid::refusedSaveKeepsRowAndCell()
{
    QFETCH(bool, silent);
    QFETCH(QString, keys);
    QFETCH(DataState, state);
    GridFixture fixture(threeRows);
    // Refuses each post. SilentAbort has to stop the save without a word, while DravikError has to
    // be shown to the user.
    fixture.data->setBeforePost([silent](MemoryDataSet &) {
        if (silent)
            throw SilentAbort();
        throw DravikError(QStringLiteral("Refused"));
    });
    QVERIFY(fixture.show());
    const ModalWatch boxes;
    fixture.type(keys);

    QCOMPARE(boxes.texts, silent ? QStringList() : QStringList{QStringLiteral("Refused.")});
    QCOMPARE(storedRows(*fixture.data), threeRows);
    QCOMPARE(fixture.data->state(), state);
    // The appended row is number 3, behind the three stored ones. The edited row is the last of
    // those, number 2.
    QCOMPARE(fixture.data->recNo(), state == DataState::Insert ? 3 : 2);
    QCOMPARE(fixture.grid->selectedIndex(), 2);
    // The stored rows are unchanged, but the record being edited must still hold the three typed
    // values, so the user can correct one and need not type them again.
    for (const auto &[field, text] : {std::pair{"A", "2026"}, std::pair{"B", "12"}, std::pair{"C", "AB"}})
        QCOMPARE(fixture.data->fieldText(QLatin1String(field)), QLatin1String(text));
    // The editor that was open comes back with the stored text, for correcting.
    QVERIFY(fixture.grid->cellEditor());
    QCOMPARE(fixture.currentCellText(), QStringLiteral("AB"));
}

void TestDbGrid::ctrlDeleteAsksBeforeDeleting_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<DataState>("state");
    QTest::addColumn<QString>("cellText");
    // The next record moves up into the place of the deleted one, so the cursor shows a3 under the
    // same number 1.
    QTest::newRow("OK deletes") << "<Down>"
                                << "OK"
                                << "a1,b1,c1|a3,b3,c3" << DataState::Browse << "a3";
    QTest::newRow("Cancel keeps the record") << "<Down>"
                                             << "Cancel" << threeRows << DataState::Browse << "a2";
    // The record is deleted together with the edit under way. The x is not saved first.
    QTest::newRow("OK deletes the record being typed") << "<Down>x"
                                                       << "OK"
                                                       << "a1,b1,c1|a3,b3,c3" << DataState::Browse << "a3";
    // Asking the question must not end the edit: after Cancel the state is still Edit and the cell
    // still shows x.
    QTest::newRow("Cancel keeps what was typed") << "<Down>x"
                                                 << "Cancel" << threeRows << DataState::Edit << "x";
    // A new row was not stored yet, so dropping it leaves the stored rows as they were, and a2 has
    // its number back.
    QTest::newRow("OK drops a new row") << "<Down><Ins>x"
                                        << "OK" << threeRows << DataState::Browse << "a2";
    QTest::newRow("Cancel keeps an untouched new row") << "<Down><Ins>"
                                                       << "Cancel" << threeRows << DataState::Insert << "";
}

void TestDbGrid::ctrlDeleteAsksBeforeDeleting()
{
    QFETCH(QString, keys);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    QFETCH(DataState, state);
    QFETCH(QString, cellText);
    GridFixture fixture(threeRows);
    QVERIFY(fixture.show());
    fixture.type(keys);
    // Starts watching only now, so the lists hold what Ctrl+Delete brings up. It presses the
    // button named in the row of the test.
    const ModalWatch boxes(answer);
    fixture.type(QStringLiteral("<C-Del>"));
    settle();
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Confirm")});
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Delete record?")});
    QCOMPARE(storedRows(*fixture.data), stored);
    // The same in each row of the data: a kept record stays in place, and after a deletion the
    // next one takes its number.
    QCOMPARE(fixture.data->recNo(), 1);
    QCOMPARE(fixture.data->state(), state);
    QCOMPARE(fixture.currentCellText(), cellText);
}

void TestDbGrid::ctrlDeleteInAnEmptyTableAsksNothing()
{
    // Braces are needed here: with round brackets this line would declare a function and not a
    // fixture.
    GridFixture fixture{QString()};
    QVERIFY(fixture.show());
    const ModalWatch boxes;
    fixture.type(QStringLiteral("<C-Del>"));
    QCOMPARE(boxes.texts, QStringList());
    // The key must not start a first record either, as Down does in an empty table.
    QCOMPARE(fixture.data->recordCount(), 0);
}

void TestDbGrid::cellEditorHoldsWhatTheColumnHolds_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");

    // Field A holds 10 characters, C holds 2.
    QTest::newRow("typing stops when the column is full") << ""
                                                          << "<End>xyz"
                                                          << "xy"
                                                          << "a1,b1,xy";
    QTest::newRow("a key into a full cell is refused") << ""
                                                       << "<End><F2>z"
                                                       << "c1"
                                                       << "a1,b1,c1";
    QTest::newRow("a key replacing the selection fits") << ""
                                                        << "<End><Enter>z"
                                                        << "z"
                                                        << "a1,b1,z";
    QTest::newRow("room made by Backspace takes a key") << ""
                                                        << "<End><F2><BS>z"
                                                        << "cz"
                                                        << "a1,b1,cz";
    QTest::newRow("paste is cut to what fits") << "123456789012"
                                               << "<F2><C-V>"
                                               << "a112345678"
                                               << "a112345678,b1,c1";
    QTest::newRow("paste in place of the selection") << "123456789012"
                                                     << "<Enter><C-V>"
                                                     << "1234567890"
                                                     << "1234567890,b1,c1";
    QTest::newRow("Shift+Insert pastes the same way") << "123456789012"
                                                      << "<F2><S-Ins>"
                                                      << "a112345678"
                                                      << "a112345678,b1,c1";
    QTest::newRow("paste into a full cell adds nothing") << "xyz"
                                                         << "<End><F2><C-V>"
                                                         << "c1"
                                                         << "a1,b1,c1";
    QTest::newRow("paste that fits is taken whole") << "xy"
                                                    << "<F2><C-V>"
                                                    << "a1xy"
                                                    << "a1xy,b1,c1";
    QTest::newRow("Ctrl+V in browse opens the editor with the clipboard's text") << "xy"
                                                                                 << "<C-V>"
                                                                                 << "xy"
                                                                                 << "xy,b1,c1";
    QTest::newRow("Shift+Insert in browse is cut to what fits") << "123456789012"
                                                                << "<S-Ins>"
                                                                << "1234567890"
                                                                << "1234567890,b1,c1";
    QTest::newRow("paste in browse into a short column") << "xyz"
                                                         << "<End><C-V>"
                                                         << "xy"
                                                         << "a1,b1,xy";
}

void TestDbGrid::cellEditorHoldsWhatTheColumnHolds()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    GridFixture fixture(threeRows);
    QVERIFY(fixture.show());
    // Set in each row, also to an empty text, so that the clipboard of an earlier row cannot be
    // pasted.
    QGuiApplication::clipboard()->setText(clipboard);
    const ModalWatch noBox;
    fixture.type(keys);
    QVERIFY(fixture.grid->cellEditor());
    QCOMPARE(fixture.currentCellText(), shown);

    // There is no record above the first, yet the key still posts the edit, so the stored row can
    // be checked.
    fixture.type(QStringLiteral("<Up>"));
    QCOMPARE(noBox.texts, QStringList());
    QCOMPARE(fixture.data->row(0).join(QLatin1Char(',')), stored);
}

void TestDbGrid::cellEditorCountsAsTheRecordCacheCounts_data()
{
    QTest::addColumn<QByteArray>("characterSet");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    // YY holds 4 bytes, MM 2.
    QTest::newRow("NONE: two Chinese characters fill YY") << QByteArray("NONE") << ""
                                                          << "年度年"
                                                          << "年度";
    QTest::newRow("NONE: no room left for a letter") << QByteArray("NONE") << ""
                                                     << "年度X"
                                                     << "年度";
    QTest::newRow("NONE: a letter leaves room for one more only") << QByteArray("NONE") << ""
                                                                  << "X年Y年"
                                                                  << "X年Y";
    QTest::newRow("NONE: paste cut at a whole character") << QByteArray("NONE") << "月份月份"
                                                          << "<Tab><Enter><C-V>"
                                                          << "月";
    QTest::newRow("NONE: Chinese text already there fills MM") << QByteArray("NONE") << "1"
                                                               << "<Tab><Enter>月<C-V>"
                                                               << "月";
    QTest::newRow("UTF8: a Chinese character takes three bytes") << QByteArray("UTF8") << ""
                                                                 << "年度"
                                                                 << "年";
    QTest::newRow("UTF8: paste cut by bytes") << QByteArray("UTF8") << "年度"
                                              << "<Enter><C-V>"
                                              << "年";
    QTest::newRow("NONE: a key code page 950 lacks is refused") << QByteArray("NONE") << ""
                                                                << "1é2"
                                                                << "12";
    QTest::newRow("NONE: a paste stops at a character code page 950 lacks") << QByteArray("NONE") << "1é2"
                                                                            << "<Enter><C-V>"
                                                                            << "1";
    QTest::newRow("NONE: a paste of nothing but such characters adds nothing") << QByteArray("NONE") << "éè"
                                                                               << "<Tab><F2><BS><C-V>"
                                                                               << "0";
    QTest::newRow("NONE: the euro sign code page 950 has") << QByteArray("NONE") << ""
                                                           << "€1"
                                                           << "€1";
    QTest::newRow("UTF8: a Latin letter") << QByteArray("UTF8") << ""
                                          << "é1"
                                          << "é1";
    QTest::newRow("UTF8: paste in browse cut by bytes") << QByteArray("UTF8") << "年度"
                                                        << "<C-V>"
                                                        << "年";
    QTest::newRow("NONE: a paste in browse of nothing but such characters leaves the cell")
        << QByteArray("NONE") << "éè"
        << "<Tab><C-V>"
        << "01";
    QTest::newRow("NONE: such a paste leaves an open editor's selection too") << QByteArray("NONE") << "éè"
                                                                              << "<Tab><Enter><C-V>"
                                                                              << "01";
    QTest::newRow("NONE: paste in browse stops at a character code page 950 lacks") << QByteArray("NONE") << "1é2"
                                                                                    << "<C-V>"
                                                                                    << "1";
}

void TestDbGrid::cellEditorCountsAsTheRecordCacheCounts()
{
    QFETCH(QByteArray, characterSet);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    CacheGridFixture fixture(characterSet);
    QVERIFY(fixture.show());
    QGuiApplication::clipboard()->setText(clipboard);
    const ModalWatch noBox;
    fixture.type(keys);
    QCOMPARE(fixture.currentCellText(), shown);

    // What is stored is what the editor showed, and it fits its column.
    fixture.type(QStringLiteral("<Enter>"));
    // The columns of the fixture are the first fields of the table in the same order, so the
    // column number finds the field.
    TField *field = fixture.cache.cache->fields().at(fixture.grid->selectedIndex());
    QCOMPARE(fixture.cache.cache->displayText(0, field), shown);
    // Asks the record cache whether the text fits, so the editor and the cache are shown to count
    // alike.
    QVERIFY(fixture.cache.cache->fitsField(field, shown));
    QCOMPARE(noBox.texts, QStringList());
}

void TestDbGrid::aValueLongerThanItsColumnCanBeShortened_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    // YY holds 4 bytes; the year another program stored takes 12 in UTF-8.
    QTest::newRow("Backspace") << "<F2><BS><BS>"
                               << "年度";
    QTest::newRow("Delete") << "<F2><Home><Del>"
                            << "度年度";
    // A key that makes the text longer is refused as long as it is over the limit.
    QTest::newRow("a key more is refused") << "<F2>1"
                                           << "年度年度";
    // Enter selects the old value, so the first key replaces all of it. From there the usual limit
    // holds, and the fifth digit is refused.
    QTest::newRow("typed over, only what fits") << "<Enter>12345"
                                                << "1234";
}

void TestDbGrid::aValueLongerThanItsColumnCanBeShortened()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    const QString stored = QStringLiteral("年度年度");
    TableRows table = trackTable();
    // Puts the value straight into the table that the cache reads, since the editor would not let
    // it be typed.
    table.rows[0][0] = stored.toUtf8();
    CacheGridFixture fixture(QByteArray("UTF8"), table);
    QVERIFY(fixture.show());
    const ModalWatch noBox;
    fixture.type(keys);
    QCOMPARE(fixture.currentCellText(), shown);

    // Leaving the row saves it as shortened; whether it fits is the
    // server's to say.
    fixture.type(QStringLiteral("<Enter><Down>"));
    QCOMPARE(noBox.texts, QStringList());
    const QList<QList<RowChange>> &sends = fixture.cache.provider->sends;
    // The refused key changed nothing, so leaving the row must send nothing, although the value is
    // longer than its column.
    if (shown == stored) {
        QCOMPARE(sends.size(), 0);
        return;
    }
    QCOMPARE(sends.size(), 1);
    // YY is the first field. The value goes out as the bytes of the shortened text in UTF-8, the
    // character set of this fixture.
    QCOMPARE(sends.first().first().current.first(), FieldValue(shown.toUtf8()));
}

void TestDbGrid::untouchedNewRowGoesWhenTheFocusLeaves_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focusTo"); // where the focus goes next
    QTest::addColumn<DataState>("state");
    // Counts the new row even before it is stored: 4 while it is there, 3 once it has been
    // dropped.
    QTest::addColumn<int>("recordCount");

    const auto browse = DataState::Browse;
    const auto insert = DataState::Insert;
    QTest::newRow("appended row, focus to another control") << "<C-End><Down>"
                                                            << "control" << browse << 3;
    QTest::newRow("inserted row, focus to another control") << "<Down><Ins>"
                                                            << "control" << browse << 3;
    // The focus left the grid for another control before the window lost its own. That the window
    // then becomes inactive must not save the row from being dropped.
    QTest::newRow("appended row, focus to another control, then to another window")
        << "<C-End><Down>"
        << "control, then window" << browse << 3;
    // Opening the editor without typing leaves the row untouched, so it goes as well.
    QTest::newRow("row with its cell editor open, focus to another control") << "<C-End><Down><F2>"
                                                                             << "control" << browse << 3;
    QTest::newRow("typed row stays") << "<C-End><Down>x"
                                     << "control" << insert << 4;
    // Enter has stored the x and closed the editor. The row counts as changed because of the value
    // in it, not because of an open editor.
    QTest::newRow("row with a stored cell stays") << "<C-End><Down>x<Enter>"
                                                  << "window" << insert << 4;
    QTest::newRow("edited row is left as it is") << "x"
                                                 << "control" << DataState::Edit << 3;
    QTest::newRow("the cell editor is the grid's own") << "<C-End><Down>"
                                                       << "editor" << insert << 4;
    QTest::newRow("a press on a navigator button keeps the focus") << "<C-End><Down>"
                                                                   << "navigator" << insert << 4;
    QTest::newRow("the grid's question is no leaving") << "<C-End><Down>"
                                                       << "question" << insert << 4;
    QTest::newRow("the grid's error box is no leaving") << "<C-End><Down>"
                                                        << "error" << insert << 4;
    // The focus is away for a moment only. The grid therefore must not decide when the focus goes,
    // but a little later, when it can see where the focus ended up.
    QTest::newRow("focus comes back before the grid looks") << "<C-End><Down>"
                                                            << "control and back" << insert << 4;
    QTest::newRow("another window is no leaving") << "<C-End><Down>"
                                                  << "window" << insert << 4;
    QTest::newRow("another window and back") << "<C-End><Down>"
                                             << "window and back" << insert << 4;
    QTest::newRow("a focus that is nobody's is no leaving") << "<C-End><Down>"
                                                            << "nobody" << insert << 4;
    QTest::newRow("with its cell editor open, the focus nobody's") << "<C-End><Down><F2>"
                                                                   << "nobody" << insert << 4;
}

void TestDbGrid::untouchedNewRowGoesWhenTheFocusLeaves()
{
    QFETCH(QString, keys);
    QFETCH(QString, focusTo);
    QFETCH(DataState, state);
    QFETCH(int, recordCount);
    GridFixture fixture(threeRows);
    // Both controls stand below the grid, which ends at 240. The window is made taller after
    // show(), because show() sets it to a height of 240.
    auto *other = new QLineEdit(fixture.window.get());
    other->setGeometry(0, 250, 100, 20);
    auto *navigator = new TbsSkinDBNavigator(fixture.window.get());
    navigator->setGeometry(110, 250, 250, 25);
    navigator->setDataSource(fixture.source);
    // Gives the "error" row a key that makes the grid show its error box. None of the other
    // scripts contains it.
    fixture.grid->setOnKeyPress([](TbsSkinDBGrid &, QChar &key) {
        if (key == QLatin1Char('!'))
            throw DravikError(QStringLiteral("Not here"));
    });
    QVERIFY(fixture.show());
    fixture.window->resize(360, 280);
    fixture.type(keys);
    // Cancel answers the delete question so that the row stays. An error box is a QMessageBox and
    // is closed whatever name is given here.
    const ModalWatch boxes(QStringLiteral("Cancel"));

    QWidget otherWindow;
    if (focusTo == QLatin1String("control")) {
        other->setFocus(Qt::TabFocusReason);
    } else if (focusTo == QLatin1String("control and back")) {
        other->setFocus(Qt::TabFocusReason);
        fixture.grid->setFocus(Qt::TabFocusReason);
    } else if (focusTo.contains(QLatin1String("window"))) {
        // For "control, then window" the focus first goes to the line edit, and no events are
        // handled before the other window comes up.
        if (focusTo.startsWith(QLatin1String("control")))
            other->setFocus(Qt::TabFocusReason);
        otherWindow.show();
        otherWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otherWindow));
        if (focusTo.endsWith(QLatin1String("back"))) {
            fixture.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        }
    } else if (focusTo == QLatin1String("nobody")) {
        // The focus widget is the grid or its open editor, depending on the keys typed before, so
        // the application is asked for it.
        QApplication::focusWidget()->clearFocus();
    } else if (focusTo == QLatin1String("editor")) {
        fixture.type(QStringLiteral("<F2>"));
        QVERIFY(fixture.grid->cellEditor());
        QVERIFY(fixture.grid->cellEditor()->hasFocus());
    } else if (focusTo == QLatin1String("navigator")) {
        QAbstractButton *button = navigator->button(NavigatorButton::Refresh);
        QTest::mousePress(button, Qt::LeftButton);
        // The release is outside the button, so there is no click and nothing is refreshed. What
        // is tested is the press alone.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-5, -5));
    } else if (focusTo == QLatin1String("question")) {
        fixture.type(QStringLiteral("<C-Del>"));
    } else if (focusTo == QLatin1String("error")) {
        fixture.type(QStringLiteral("!"));
    }
    // Gives the grid time for its delayed look at the focus. Without it, rows that should go would
    // still be there.
    settle();

    QCOMPARE(fixture.data->state(), state);
    QCOMPARE(fixture.data->recordCount(), recordCount);
    // Holds in each row of the data: neither a dropped nor a waiting row, nor the edited one, may
    // be stored by a change of focus.
    QCOMPARE(storedRows(*fixture.data), threeRows);
    if (focusTo == QLatin1String("question"))
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Delete record?")});
    else if (focusTo == QLatin1String("error"))
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Not here.")});
    else
        QCOMPARE(boxes.texts, QStringList());
}

void TestDbGrid::escNeverReachesTheWindow()
{
    // The window would close on an Esc the grid let through.
    GridFixture fixture(threeRows);
    // Counts the Esc key presses that arrive at the window widget. An ignored key event is passed
    // on to the parent, so one that the grid did not accept would turn up there.
    int escapesSeen = 0;
    struct EscapeWatch : QObject {
        int &seen;
        explicit EscapeWatch(int &count) : seen(count) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                ++seen;
            // Watches only and lets the event go its way.
            return false;
        }
    } watch(escapesSeen);
    fixture.window->installEventFilter(&watch);
    QVERIFY(fixture.show());
    // The first two Esc keys undo the cell and the record, and the third finds nothing to cancel.
    // After the append, one drops the new row and the other again finds nothing. The grid has to
    // take even the idle ones.
    fixture.type(QStringLiteral("x<Esc><Esc><Esc><C-End><Down><Esc><Esc>"));
    QCOMPARE(escapesSeen, 0);
    QCOMPARE(fixture.data->state(), DataState::Browse);
    QCOMPARE(fixture.data->recordCount(), 3);
}

void TestDbGrid::screenReaderReadsTheGrid()
{
    CacheGridFixture fixture;
    fixture.grid->setObjectName(QStringLiteral("bsSkinDBGrid1"));
    QVERIFY(fixture.show());
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(fixture.grid);
    QVERIFY(grid);
    // The grid was given no accessible name, so a screen reader is expected to get the object
    // name.
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("bsSkinDBGrid1"));
    QCOMPARE(accessibleNames(grid, QAccessible::ColumnHeader), (QStringList{"年度", "月份", "字軌"}));
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    // Row and column count the records from 0 without the titles, so (1, 1) is the month of the
    // second record.
    QCOMPARE(table->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("03"));
    QCOMPARE(table->cellAt(2, 2)->text(QAccessible::Name), QStringLiteral("EF"));
    // The model answers for the accessible text as well, so that cells and titles can be read
    // without going through the view.
    QCOMPARE(fixture.grid->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("2024"));
    QCOMPARE(fixture.grid->model()->headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
             QStringLiteral("年度"));
}

// The grid is told which rows a change touched and repaints those alone:
// what it has on screen after each kind of change, drawn piece by piece,
// must be what it draws afresh, and its rows and current cell the cache's.
void TestDbGrid::redrawsWhatEachChangeOfTheCacheTouched_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<bool>("sendFails");
    QTest::addColumn<QStringList>("shown");

    const QStringList asRead{"2024 01 AB", "2024 03 CD", "2025 01 EF"};
    QTest::newRow("a typed cell") << QStringList{"next", "type MM 09"} << false
                                  << QStringList{"2024 01 AB", "2024 09 CD", "2025 01 EF"};
    // The fields are joined with spaces, so two empty fields after 2030 leave two spaces at the
    // end.
    QTest::newRow("a row inserted in the middle") << QStringList{"next", "insert", "type YY 2030"} << false
                                                  << QStringList{"2024 01 AB", "2030  ", "2024 03 CD", "2025 01 EF"};
    QTest::newRow("a row inserted in the middle and saved")
        << QStringList{"next", "insert", "type YY 2030", "post"} << false
        << QStringList{"2024 01 AB", "2030  ", "2024 03 CD", "2025 01 EF"};
    // The rows below moved down for the new one and have to move up again when it is dropped.
    QTest::newRow("a new row in the middle dropped") << QStringList{"next", "insert", "cancel"} << false << asRead;
    QTest::newRow("a row deleted in the middle")
        << QStringList{"next", "delete"} << false << QStringList{"2024 01 AB", "2025 01 EF"};
    // The test turns the provider's rows round by one after the first reading, so the last record
    // comes first after the refresh.
    QTest::newRow("rows read again in another order")
        << QStringList{"last", "refresh"} << false << QStringList{"2025 01 EF", "2024 01 AB", "2024 03 CD"};
    // The deletion has been shown already when the send fails, so the row has to be put back in
    // its old place.
    QTest::newRow("a failed send puts the deleted row back") << QStringList{"next", "delete"} << true << asRead;
    // The typed value stays in the row, which is open for editing again, so 09 is shown although
    // the server did not take it.
    QTest::newRow("a failed send reopens the edited row")
        << QStringList{"next", "type MM 09", "post"} << true << QStringList{"2024 01 AB", "2024 09 CD", "2025 01 EF"};
    QTest::newRow("a failed send reopens the inserted row")
        << QStringList{"next", "insert", "type YY 2030", "post"} << true
        << QStringList{"2024 01 AB", "2030  ", "2024 03 CD", "2025 01 EF"};
    // After each deletion the next record is the current one, so three in a row empty the table.
    QTest::newRow("every row deleted") << QStringList{"delete", "delete", "delete"} << false << QStringList{};
    QTest::newRow("closed") << QStringList{"close"} << false << QStringList{};
}

void TestDbGrid::redrawsWhatEachChangeOfTheCacheTouched()
{
    QFETCH(QStringList, operations);
    QFETCH(bool, sendFails);
    QFETCH(QStringList, shown);
    CacheGridFixture fixture;
    QVERIFY(fixture.show());
    // Finishes the first drawing, so that what is painted later comes from the changes and not
    // from the window being shown.
    settle();
    // Read again, the table comes back in another order.
    std::rotate(fixture.cache.provider->table.rows.begin(), fixture.cache.provider->table.rows.end() - 1,
                fixture.cache.provider->table.rows.end());
    // Set after the table has been read, so opening works and the sends that follow fail.
    if (sendFails)
        fixture.cache.provider->failure = QStringLiteral("lock conflict on no wait transaction");
    // A failed send comes out of run() as a DravikError. The check inside the try catches a
    // failure that was not reported, the one in the handler an error nobody expected. The screen
    // is compared in both cases.
    try {
        fixture.cache.run(operations);
        QVERIFY(!sendFails);
    } catch (const DravikError &) {
        QVERIFY(sendFails);
    }
    // The view lays out its rows again first, then paints.
    settle();
    settle();

    TClientDataSet *cache = fixture.cache.cache;
    QCOMPARE(fixture.cache.shownRows(), shown);
    // The table is shorter than a page, so the model has to hold one row for each record.
    QCOMPARE(fixture.grid->model()->rowCount(), cache->recordCount());
    QCOMPARE(fixture.grid->verticalHeader()->count(), cache->recordCount());
    // With no records left, or the dataset closed, the view must have no current cell, and an
    // invalid index has the row -1.
    QCOMPARE(fixture.grid->currentIndex().row(), cache->recordCount() > 0 ? cache->recNo() : -1);
    const QRect area(fixture.grid->mapTo(fixture.window.get(), QPoint(0, 0)), fixture.grid->size());
    const QImage onScreen = fixture.window->screen()->grabWindow(fixture.window->winId()).toImage().copy(area);
    const QImage drawnAfresh = fixture.grid->grab().toImage();
    QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32), drawnAfresh.convertToFormat(QImage::Format_RGB32));
}

// The keyboard rows that depend on what the dataset does, over the record
// cache: what reaches the server, which rows are shown, where the cursor is.
void TestDbGrid::keyboardOverTheRecordCache_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("answer"); // to "Delete record?"
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<DataState>("state");

    const QStringList asRead{"2024 01 AB", "2024 03 CD", "2025 01 EF"};
    const QStringList none;
    // The clipboard holds "GH". The first row's INV_USE, bytes of code
    // page 950 read as Latin-1 by the fake provider, goes back as read.
    const QString storedUse = QString::fromLatin1("\xB5\x6F\xB2\xBC");
    QTest::newRow("Ctrl+V in browse edits the cell, nothing sent") << "<Tab><Tab><C-V>"
                                                                   << "OK" << none << asRead << 0 << DataState::Edit;
    QTest::newRow("a pasted cell left is in the record, still nothing sent")
        << "<Tab><C-V><Tab>"
        << "OK" << none << QStringList{"2024 GH AB", "2024 03 CD", "2025 01 EF"} << 0 << DataState::Edit;
    QTest::newRow("a pasted row is sent when it is left")
        << "<Tab><Tab><C-V><Down>"
        << "OK" << QStringList{QStringLiteral("Modified 2024|01|AB|1 |%1|- > 2024|01|GH|1 |%1|-").arg(storedUse)}
        << QStringList{"2024 01 GH", "2024 03 CD", "2025 01 EF"} << 1 << DataState::Browse;
    QTest::newRow("Esc takes a paste in browse back") << "<Tab><Tab><C-V><Esc><Esc>"
                                                      << "OK" << none << asRead << 0 << DataState::Browse;
    QTest::newRow("Down at the last row appends")
        << "<C-End><Down>"
        << "OK" << none << (asRead + QStringList{"  "}) << 3 << DataState::Insert;
    QTest::newRow("Down in the untouched appended row does nothing")
        << "<C-End><Down><Down><Down>"
        << "OK" << none << (asRead + QStringList{"  "}) << 3 << DataState::Insert;
    QTest::newRow("Up from the untouched appended row drops it") << "<C-End><Down><Up>"
                                                                 << "OK" << none << asRead << 2 << DataState::Browse;
    QTest::newRow("Tab through a typed appended row saves it and appends")
        << "<C-End><Down>2026<Tab>05<Tab>XY<Tab>"
        << "OK" << QStringList{"Inserted 2026|05|XY|-|-|-"} << (asRead + QStringList{"2026 05 XY", "  "}) << 4
        << DataState::Insert;
    QTest::newRow("Insert goes before the current row")
        << "<Down><Ins>"
        << "OK" << none << QStringList{"2024 01 AB", "  ", "2024 03 CD", "2025 01 EF"} << 1 << DataState::Insert;
    QTest::newRow("Esc twice in a typed new row restores the cell, then drops the row")
        << "<Down><Ins>20<Esc><Esc>"
        << "OK" << none << asRead << 1 << DataState::Browse;
    QTest::newRow("Esc restores a changed cell only") << "<Right>12<Esc>"
                                                      << "OK" << none << asRead << 0 << DataState::Edit;
    QTest::newRow("Ctrl+Delete of a row being typed sends no statement")
        << "<C-End><Down>2026<Tab>05<C-Del>"
        << "OK" << none << asRead << 2 << DataState::Browse;
    QTest::newRow("Ctrl+Delete answered OK deletes the row")
        << "<Down><C-Del>"
        << "OK" << QStringList{"Deleted 2024|03|CD|1 |-|-"} << QStringList{"2024 01 AB", "2025 01 EF"} << 1
        << DataState::Browse;
    QTest::newRow("Ctrl+Delete answered Cancel keeps it") << "<Down><C-Del>"
                                                          << "Cancel" << none << asRead << 1 << DataState::Browse;
}

void TestDbGrid::keyboardOverTheRecordCache()
{
    QFETCH(QString, keys);
    QFETCH(QString, answer);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, shown);
    QFETCH(int, recNo);
    QFETCH(DataState, state);
    CacheGridFixture fixture;
    QVERIFY(fixture.show());
    QGuiApplication::clipboard()->setText(QStringLiteral("GH"));
    const ModalWatch boxes(answer);
    fixture.type(keys);
    settle();

    QCOMPARE(fixture.sent(), sent);
    QCOMPARE(fixture.cache.shownRows(), shown);
    QCOMPARE(fixture.cache.cache->recNo(), recNo);
    QCOMPARE(fixture.cache.cache->state(), state);
    QCOMPARE(fixture.cache.cache->changeCount(), 0);
    for (const QString &text : boxes.texts)
        QCOMPARE(text, QStringLiteral("Delete record?"));
}

void TestDbGrid::openEditorShowsTheCurrentCellsTint_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("keys");
    for (const char *skin : {"jade", "ember", "none"}) {
        QTest::addRow("%s: F2 on an empty cell", skin) << skin << "<Right><F2>";
        QTest::addRow("%s: typed and erased", skin) << skin << "<Right>x<BS>";
        QTest::addRow("%s: taken along by Tab into an empty cell", skin) << skin << "x<Tab>";
        QTest::addRow("%s: a new row's first cell", skin) << skin << "<C-End><Down><F2>";
    }
}

void TestDbGrid::openEditorShowsTheCurrentCellsTint()
{
    QFETCH(QString, skin);
    QFETCH(QString, keys);
    // Column B of the first row is empty.
    GridFixture fixture(QStringLiteral("a1,,c1|a2,,c2"));
    TbsSkinData *skinData = makeSkin(skin, fixture.window.get());
    fixture.grid->setSkinData(skinData);
    QVERIFY(fixture.show());
    fixture.type(keys);
    QLineEdit *editor = fixture.grid->cellEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString());

    const SkinControl element = skinData ? skinData->control(QStringLiteral("grid")) : SkinControl();
    const QColor tint =
        element.color(QStringLiteral("SelectionColor"), QApplication::palette().color(QPalette::Highlight));
    const QColor face = element.color(QStringLiteral("FaceColor"), QApplication::palette().color(QPalette::Base));
    QWidget *viewport = fixture.grid->viewport();
    const QImage shown = viewport->grab().toImage();
    const QRect cell = editor->geometry();
    // Away from the caret, at the left.
    const QPoint inside(cell.right() - 3, cell.center().y());
    QCOMPARE(shown.pixelColor(inside), tint);
    // An unselected empty cell shows the face.
    const int otherRow = fixture.data->recNo() == 0 ? 1 : 0;
    const QRect other = fixture.grid->visualRect(fixture.grid->model()->index(otherRow, 1));
    QCOMPARE(shown.pixelColor(other.right() - 3, other.center().y()), face);
    QVERIFY(tint != face);
}

void TestDbGrid::mouse_data()
{
    QTest::addColumn<QString>("keys");   // typed first
    QTest::addColumn<QString>("clicks"); // "click" or "double-click"
    QTest::addColumn<int>("row");        // of the cell clicked
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editorShown");
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<DataState>("state");

    const QString unchanged = threeRows;
    QTest::newRow("a click on another cell makes it current")
        << ""
        << "click" << 1 << 1 << false << "b2" << unchanged << DataState::Browse;
    QTest::newRow("a click on the current cell opens its editor")
        << "<Right>"
        << "click" << 0 << 1 << true << "b1" << unchanged << DataState::Browse;
    QTest::newRow("a double-click on another cell makes it current and opens its editor")
        << ""
        << "double-click" << 2 << 2 << true << "c3" << unchanged << DataState::Browse;
    QTest::newRow("a double-click on the current cell opens its editor")
        << ""
        << "double-click" << 0 << 0 << true << "a1" << unchanged << DataState::Browse;
    QTest::newRow("a click on another row saves the typed one, the editor going along")
        << "x"
        << "click" << 1 << 0 << true << "a2"
        << "x,b1,c1|a2,b2,c2|a3,b3,c3" << DataState::Browse;
    QTest::newRow("a double-click on another row saves the typed one and edits there")
        << "x"
        << "double-click" << 2 << 1 << true << "b3"
        << "x,b1,c1|a2,b2,c2|a3,b3,c3" << DataState::Browse;
    QTest::newRow("a click into the open editor keeps it")
        << "x"
        << "click" << 0 << 0 << true << "x" << unchanged << DataState::Edit;
}

void TestDbGrid::mouse()
{
    QFETCH(QString, keys);
    QFETCH(QString, clicks);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, editorShown);
    QFETCH(QString, cellText);
    QFETCH(QString, stored);
    QFETCH(DataState, state);
    GridFixture fixture(threeRows);
    QVERIFY(fixture.show());
    const ModalWatch noBox;
    fixture.type(keys);

    // Through the window, as the window system delivers them: each click
    // lands on whatever is on top there when it comes, an editor the click
    // before opened included.
    const QRect cell = fixture.grid->visualRect(fixture.grid->model()->index(row, column));
    const QPoint at = fixture.grid->viewport()->mapTo(fixture.window.get(), cell.center());
    if (clicks == QLatin1String("click"))
        QTest::mouseClick(fixture.window->windowHandle(), Qt::LeftButton, {}, at);
    else
        QTest::mouseDClick(fixture.window->windowHandle(), Qt::LeftButton, {}, at);
    settle();

    QCOMPARE(noBox.texts, QStringList());
    QCOMPARE(fixture.data->recNo(), row);
    QCOMPARE(fixture.grid->selectedIndex(), column);
    QCOMPARE(fixture.grid->cellEditor() != nullptr, editorShown);
    QCOMPARE(fixture.currentCellText(), cellText);
    QCOMPARE(storedRows(*fixture.data), stored);
    QCOMPARE(fixture.data->state(), state);
    if (editorShown)
        QVERIFY(fixture.grid->cellEditor()->hasFocus());
}

void TestDbGrid::copyTakesTheCurrentCellsText_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<DataState>("state");

    QTest::newRow("Ctrl+C") << "<Right><C-C>"
                            << "b1" << DataState::Browse;
    QTest::newRow("Ctrl+Insert") << "<Down><End><C-Ins>"
                                 << "c2" << DataState::Browse;
    QTest::newRow("an empty cell copies nothing new") << "<Right><Right><Down><Down><Down><C-C>"
                                                      << "" << DataState::Insert;
    QTest::newRow("in the open editor, its selection") << "<Enter><C-C>"
                                                       << "a1" << DataState::Browse;
}

void TestDbGrid::copyTakesTheCurrentCellsText()
{
    QFETCH(QString, keys);
    QFETCH(QString, copied);
    QFETCH(DataState, state);
    GridFixture fixture(threeRows);
    QVERIFY(fixture.show());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const ModalWatch noBox;
    fixture.type(keys);
    QCOMPARE(noBox.texts, QStringList());
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(fixture.data->state(), state);
    QCOMPARE(storedRows(*fixture.data), threeRows);
}

QTEST_MAIN(TestDbGrid)
#include "tst_db_grid.moc"
