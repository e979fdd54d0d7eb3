// The skinned record navigator over an in-memory dataset: which buttons are
// enabled in which state, what each does, Delete asking first, errors, the
// hints, and the glyphs cut from the skin; what a screen reader reads of the
// buttons and of the Delete question.

#include "DataControlFixture.h"
#include "skinned_controls/SkinFixture.h"

#include "errors/Errors.h"
#include "skin/SkinControl.h"
#include "skinned_controls/SkinHintWindow.h"
#include "skinned_controls/TbsSkinButton.h"
#include "skinned_controls/TbsSkinHint.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"
#include "support/ModalDriver.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

using namespace dravik;
using namespace dravik::testing;

namespace {

// Records are separated by a bar and fields by a comma. The same text serves as the rows a fixture
// starts with and as the expected result where nothing may have been stored.
const QString threeRows = QStringLiteral("a1,b1,c1|a2,b2,c2|a3,b3,c3");

// A navigator 300 by 25 over the three-field dataset.
struct NavigatorFixture : DataControlFixture {
    // The base is built first, so its window, message and source exist by the time the navigator
    // is created as a child of that window and wired to them.
    explicit NavigatorFixture(const QString &rows)
        : DataControlFixture(rows), navigator(new TbsSkinDBNavigator(window.get()))
    {
        navigator->setGeometry(12, 8, 300, 25);
        navigator->setShowHint(true);
        navigator->setMessage(message);
        navigator->setDataSource(source);
    }

    // Hides the base's show(), which takes a widget; a test that wants to pass another widget has
    // to name the base explicitly.
    bool show() { return DataControlFixture::show(window.get()); }

    QAbstractButton *button(NavigatorButton which) const { return navigator->button(which); }

    // The enabled buttons, left to right, as 1 and 0.
    QString enabledButtons() const
    {
        // The character at position n belongs to the button whose NavigatorButton value is n, so
        // "1111111001" means that only Post (7) and Cancel (8) are off.
        QString mask;
        for (int index = 0; index < navigatorButtonCount; ++index)
            mask.append(button(NavigatorButton(index))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0'));
        return mask;
    }

    TbsSkinDBNavigator *navigator;
};

// Indexed by NavigatorButton value, so the order here has to follow the enum and every button
// needs an entry.
const QStringList allHints = {"FirstRecord",  "PriorRecord", "NextRecord", "LastRecord", "InsertRecord",
                              "DeleteRecord", "EditRecord",  "PostEdit",   "CancelEdit", "RefreshRecord"};

} // namespace

// QTest's addColumn and QFETCH need a metatype for their column types. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(dravik::DataState)
Q_DECLARE_METATYPE(dravik::NavigatorButton)

class TestDbNavigator : public QObject {
    Q_OBJECT

private slots:
    void enabling_data();
    void enabling();
    void buttonsAct_data();
    void buttonsAct();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void refusedPost_data();
    void refusedPost();
    void postTakesTheGridsTypedText();
    void hints();
    void screenReaderReadsTheButtons();
    void screenReaderReadsTheDeleteQuestion();
    void hintShowsInTheSkinnedHintWindow();
    void glyphsComeFromTheSkin_data();
    void glyphsComeFromTheSkin();
    void buttonsShareTheWidth();
};

// The setup column is a list of steps replayed on the dataset, and the last column is the mask
// that enabledButtons() must then give.
void TestDbNavigator::enabling_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("enabled"); // First Prior Next Last Insert Delete Edit Post Cancel Refresh

    // The dataset is open on three rows here, so only the missing link to it can keep the buttons
    // off.
    QTest::newRow("no data source") << threeRows << false << false << "open"
                                    << "0000000000";
    QTest::newRow("closed") << threeRows << true << false << ""
                            << "0000000000";
    // With no record there is nothing to move through or delete, yet Insert, Edit and Refresh stay
    // on.
    QTest::newRow("empty") << "" << true << false << "open"
                           << "0000101001";
    // A single record is both the first and the last, so both pairs of move buttons are off.
    QTest::newRow("one record") << "a1,b1,c1" << true << false << "open"
                                << "0000111001";
    QTest::newRow("first of three") << threeRows << true << false << "open"
                                    << "0011111001";
    QTest::newRow("middle") << threeRows << true << false << "open next"
                            << "1111111001";
    QTest::newRow("last") << threeRows << true << false << "open last"
                          << "1100111001";
    // Starting an edit turns Edit off and Post and Cancel on; the move buttons stay on because the
    // record lies in the middle.
    QTest::newRow("editing") << threeRows << true << false << "open next edit"
                             << "1111110111";
    // The appended record stands after the last one, so Next and Last are off while First and
    // Prior can still leave it.
    QTest::newRow("appending") << threeRows << true << false << "open append"
                               << "1100110111";
    // Read-only leaves just the four moves; Refresh goes off together with the buttons that change
    // data.
    QTest::newRow("read-only") << threeRows << true << true << "open next"
                               << "1111000000";
    // Closing in the middle of an edit must also take Post and Cancel away.
    QTest::newRow("closed again") << threeRows << true << false << "open edit close"
                                  << "0000000000";
}

void TestDbNavigator::enabling()
{
    QFETCH(QString, rows);
    QFETCH(bool, bound);
    QFETCH(bool, readOnly);
    QFETCH(QString, setup);
    QFETCH(QString, enabled);
    NavigatorFixture fixture(rows);
    // This only stores the flag that canModify() reads, so it is set before the open step brings
    // the dataset to life.
    fixture.data->setReadOnly(readOnly);
    // The fixture has already bound the navigator, so the unbound case also covers letting go of a
    // source.
    if (!bound)
        fixture.navigator->setDataSource(nullptr);
    // Skipping empty parts makes an empty setup run no step at all, which leaves the dataset
    // closed. A new step word needs a branch of its own below.
    for (const QString &step : setup.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("open"))
            fixture.data->open();
        else if (step == QLatin1String("next"))
            fixture.data->next();
        else if (step == QLatin1String("last"))
            fixture.data->last();
        else if (step == QLatin1String("edit"))
            fixture.data->edit();
        else if (step == QLatin1String("append"))
            fixture.data->append();
        else if (step == QLatin1String("close"))
            fixture.data->close();
    }
    QCOMPARE(fixture.enabledButtons(), enabled);
}

// Each click starts on record 1, the middle one, counted from 0. The columns after changeFirst
// give what must hold once the click is done.
void TestDbNavigator::buttonsAct_data()
{
    QTest::addColumn<NavigatorButton>("button");
    QTest::addColumn<bool>("changeFirst"); // type "x" into field A of the middle record first
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<DataState>("state");
    QTest::addColumn<int>("refreshed");

    const QString changed = QStringLiteral("a1,b1,c1|x,b2,c2|a3,b3,c3");
    // From record 1 a step back ends on 0 and a step forward on 2, which are also the two ends of
    // the three rows.
    QTest::newRow("First") << NavigatorButton::First << false << threeRows << 0 << DataState::Browse << 0;
    QTest::newRow("Prior") << NavigatorButton::Prior << false << threeRows << 0 << DataState::Browse << 0;
    QTest::newRow("Next") << NavigatorButton::Next << false << threeRows << 2 << DataState::Browse << 0;
    QTest::newRow("Last") << NavigatorButton::Last << false << threeRows << 2 << DataState::Browse << 0;
    // The new record takes position 1 and pushes a2 down to 2. It is not posted, so the stored
    // rows are still the three old ones.
    QTest::newRow("Insert before the current one")
        << NavigatorButton::Insert << false << threeRows << 1 << DataState::Insert << 0;
    QTest::newRow("Edit") << NavigatorButton::Edit << false << threeRows << 1 << DataState::Edit << 0;
    // The position is kept, and the table is read once more than the opening needed.
    QTest::newRow("Refresh") << NavigatorButton::Refresh << false << threeRows << 1 << DataState::Browse << 1;
    QTest::newRow("Post") << NavigatorButton::Post << true << changed << 1 << DataState::Browse << 0;
    // The typed "x" is dropped and the dataset returns to browsing on the same record.
    QTest::newRow("Cancel") << NavigatorButton::Cancel << true << threeRows << 1 << DataState::Browse << 0;
    // Moving off a changed record posts it first, so "x" is stored even though Post was not
    // clicked.
    QTest::newRow("Next saves a changed record")
        << NavigatorButton::Next << true << changed << 2 << DataState::Browse << 0;
}

void TestDbNavigator::buttonsAct()
{
    QFETCH(NavigatorButton, button);
    QFETCH(bool, changeFirst);
    QFETCH(QString, stored);
    QFETCH(int, recNo);
    QFETCH(DataState, state);
    QFETCH(int, refreshed);
    NavigatorFixture fixture(threeRows);
    fixture.data->open();
    fixture.data->next();
    // The change has to come before the click: Post and Cancel are off while browsing, and click()
    // does nothing on a disabled button.
    if (changeFirst)
        fixture.data->setFieldText(fixture.data->findField(QStringLiteral("A")), QStringLiteral("x"));
    QVERIFY(fixture.show());

    fixture.button(button)->click();
    QCOMPARE(storedRows(*fixture.data), stored);
    QCOMPARE(fixture.data->recNo(), recNo);
    QCOMPARE(fixture.data->state(), state);
    QCOMPARE(fixture.data->refreshCount(), refreshed);
}

void TestDbNavigator::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("OK deletes") << "OK"
                                << "a1,b1,c1|a3,b3,c3";
    QTest::newRow("Cancel keeps the record") << "Cancel" << threeRows;
}

// Both answers must bring up exactly one box with the same wording; only what is stored afterwards
// differs.
void TestDbNavigator::deleteAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    NavigatorFixture fixture(threeRows);
    fixture.data->open();
    fixture.data->next();
    QVERIFY(fixture.show());
    // Has to exist before the click, which does not return until the question has been answered.
    const ModalWatch boxes(answer);
    fixture.button(NavigatorButton::Delete)->click();
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Confirm")});
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Delete record?")});
    QCOMPARE(storedRows(*fixture.data), stored);
}

void TestDbNavigator::refusedPost_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("silent abort shows nothing") << true;
    QTest::newRow("error shows the error box") << false;
}

// A post refused by the BeforePost handler must leave the edit open with its typed text, whether
// or not the user is told why.
void TestDbNavigator::refusedPost()
{
    QFETCH(bool, silent);
    NavigatorFixture fixture(threeRows);
    // Both branches throw, so the post is refused in either case; the kind of exception decides
    // whether a box comes up.
    fixture.data->setBeforePost([silent](MemoryDataSet &) {
        if (silent)
            throw SilentAbort();
        throw DravikError(QStringLiteral("Refused"));
    });
    fixture.data->open();
    fixture.data->setFieldText(fixture.data->findField(QStringLiteral("B")), QStringLiteral("x"));
    QVERIFY(fixture.show());
    const ModalWatch boxes;
    fixture.button(NavigatorButton::Post)->click();
    // The error box ends the message with a full stop that the exception's text lacks. A silent
    // abort must leave the list of boxes empty.
    QCOMPARE(boxes.texts, silent ? QStringList() : QStringList{QStringLiteral("Refused.")});
    // The dataset still holds the typed "x" in an open edit, while the table keeps b1, so the user
    // can correct the value and post again.
    QCOMPARE(fixture.data->state(), DataState::Edit);
    QCOMPARE(fixture.data->fieldText(QStringLiteral("B")), QStringLiteral("x"));
    QCOMPARE(storedRows(*fixture.data), threeRows);
}

// Text still sitting in the grid's open cell editor has to reach the record before Post stores it,
// although the click does not move the focus out of the editor.
void TestDbNavigator::postTakesTheGridsTypedText()
{
    NavigatorFixture fixture(threeRows);
    auto *grid = new TbsSkinDBGrid(fixture.window.get());
    grid->setGeometry(12, 40, 300, 150);
    grid->setColumns({{QStringLiteral("A"), QString(), 40}, {QStringLiteral("B"), QString(), 40}});
    grid->setDataSource(fixture.source);
    fixture.data->open();
    // Passes the grid where the fixture's own show() would pass the window.
    QVERIFY(fixture.DataControlFixture::show(grid));
    // The key is sent to the window, not to the grid, so it travels by focus as a real key press
    // does and opens the editor on the current cell.
    QTest::keyClick(fixture.window->windowHandle(), 'x');
    QVERIFY(grid->cellEditor());

    fixture.button(NavigatorButton::Post)->click();
    // The typed key replaced the whole of a1 instead of being added to it.
    QCOMPARE(storedRows(*fixture.data), QStringLiteral("x,b1,c1|a2,b2,c2|a3,b3,c3"));
    QCOMPARE(fixture.data->state(), DataState::Browse);
    // The buttons never take the focus from the grid.
    QCOMPARE(QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget()), true);
}

// Checks the text twice, from the static hint() and from each button's tool tip. The dataset stays
// closed, so hints may not depend on the buttons being enabled.
void TestDbNavigator::hints()
{
    NavigatorFixture fixture(threeRows);
    for (int index = 0; index < navigatorButtonCount; ++index) {
        QCOMPARE(TbsSkinDBNavigator::hint(NavigatorButton(index)), allHints[index]);
        QCOMPARE(fixture.button(NavigatorButton(index))->toolTip(), allHints[index]);
    }
    // The fixture switched hints on, so this checks that tool tips already set are cleared again.
    fixture.navigator->setShowHint(false);
    for (int index = 0; index < navigatorButtonCount; ++index)
        QCOMPARE(fixture.button(NavigatorButton(index))->toolTip(), QString());
}

void TestDbNavigator::screenReaderReadsTheButtons()
{
    NavigatorFixture fixture(threeRows);
    fixture.navigator->setObjectName(QStringLiteral("bsSkinDBNavigator1"));
    // Hints off: the buttons are still named.
    fixture.navigator->setShowHint(false);
    QVERIFY(fixture.show());
    // Qt's accessibility cache owns the returned interface, so the test does not delete it.
    QAccessibleInterface *navigator = QAccessible::queryAccessibleInterface(fixture.navigator);
    QVERIFY(navigator);
    QCOMPARE(navigator->text(QAccessible::Name), QStringLiteral("bsSkinDBNavigator1"));
    for (int index = 0; index < navigatorButtonCount; ++index) {
        QAbstractButton *button = fixture.button(NavigatorButton(index));
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(button);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::Button);
        // With the tool tips gone, the name has to come from somewhere else, yet must be the same
        // text.
        QCOMPARE(read->text(QAccessible::Name), allHints[index]);
    }
}

// The question exists only while the click is blocked in it, so its names are copied out from
// inside the modal loop and compared afterwards.
void TestDbNavigator::screenReaderReadsTheDeleteQuestion()
{
    NavigatorFixture fixture(threeRows);
    fixture.data->open();
    QVERIFY(fixture.show());
    QString caption;
    QString text;
    QStringList buttons;
    // Set up before the click. The references it captures stay valid because the click waits in
    // this function until the box closes.
    whenModal<QDialog>([&](QDialog *box) {
        caption = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
        // If the label is not found, the text stays empty and the comparison after the click
        // fails, with no null pointer used here.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("messageText")))
            text = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        for (const char *name : {"OK", "Cancel"}) {
            if (auto *button = box->findChild<QAbstractButton *>(QLatin1String(name)))
                buttons.append(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name));
        }
        // Ends the modal loop so that the click can return. Rejecting counts as Cancel, which is
        // why all three rows must remain.
        box->reject();
    });
    fixture.button(NavigatorButton::Delete)->click();
    QCOMPARE(caption, QStringLiteral("Confirm"));
    QCOMPARE(text, QStringLiteral("Delete record?"));
    QCOMPARE(buttons, (QStringList{"OK", "Cancel"}));
    QCOMPARE(storedRows(*fixture.data), threeRows);
}

void TestDbNavigator::hintShowsInTheSkinnedHintWindow()
{
    NavigatorFixture fixture(threeRows);
    auto *hint = new TbsSkinHint(fixture.window.get());
    hint->setSkinData(makeSkin(QStringLiteral("jade"), fixture.window.get()));
    hint->watch(fixture.window.get());
    fixture.data->open();
    QVERIFY(fixture.show());

    QAbstractButton *next = fixture.button(NavigatorButton::Next);
    QWindow *handle = fixture.window->windowHandle();
    // Starts at a point left of and below the navigator, so that the second move makes the pointer
    // enter the button.
    QTest::mouseMove(handle, QPoint(1, 100));
    // Mouse events go to the window, so the button's centre is converted to window coordinates: 12
    // + 60 + 14 across and 8 + 12 down, which is (86, 20).
    QTest::mouseMove(handle, next->mapTo(fixture.window.get(), next->rect().center()));
    // The hint does not have to be there at once; this keeps the event loop running and looks
    // again until it appears or the time runs out.
    QTRY_VERIFY(hint->hintWindow());
    // The cast proves that the hint is drawn by the skinned window and not by some other widget.
    auto *shown = qobject_cast<SkinHintWindow *>(hint->hintWindow());
    QVERIFY(shown);
    QCOMPARE(shown->text(), QStringLiteral("NextRecord"));
}

void TestDbNavigator::glyphsComeFromTheSkin_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("large");
    QTest::newRow("jade, large") << "jade" << true;
    QTest::newRow("ember, large") << "ember" << true;
    QTest::newRow("jade, small") << "jade" << false;
    QTest::newRow("no skin") << "none" << true;
}

// Cuts the expected glyphs from the skin's own strip and compares them with what the buttons hold.
// Without a skin, only the size and the difference between neighbours are checked.
void TestDbNavigator::glyphsComeFromTheSkin()
{
    QFETCH(QString, skin);
    QFETCH(bool, large);
    NavigatorFixture fixture(threeRows);
    TbsSkinData *skinData = makeSkin(skin, fixture.window.get());
    fixture.navigator->setSkinData(skinData);
    fixture.navigator->setLargeGlyphs(large);

    // makeSkin may give null, as the "no skin" row expects; an empty control then yields no strip
    // and the fallback size of 16 by 16.
    const SkinControl element = skinData ? skinData->control(QStringLiteral("navigator")) : SkinControl();
    const QImage strip = element.picture(QStringLiteral("Glyphs")).image();
    const int width = element.integer(QStringLiteral("GlyphWidth"), 16);
    const int height = element.integer(QStringLiteral("GlyphHeight"), 16);
    QCOMPARE(strip.isNull(), !skinData);
    // Starts as a null image, so the first button is also checked for having a glyph; later ones
    // are compared with their left neighbour.
    QImage previous;
    for (int index = 0; index < navigatorButtonCount; ++index) {
        auto *button = qobject_cast<TbsSkinButton *>(fixture.button(NavigatorButton(index)));
        QVERIFY(button);
        QVERIFY(button->text().isEmpty());
        const QImage glyph = button->glyph();
        // Small glyphs are half the size each way, so 16 by 16 becomes 8 by 8.
        QCOMPARE(glyph.size(), large ? QSize(width, height) : QSize(width, height) / 2);
        // The strip holds the glyphs side by side in button order: at a width of 16 the one for
        // Next, index 2, begins at x = 32. Small glyphs are scaled, so they have no exact cell to
        // match.
        if (!strip.isNull() && large)
            QCOMPARE(glyph, strip.copy(index * width, 0, width, height));
        // Each button has a glyph of its own.
        QVERIFY(glyph != previous);
        previous = glyph;
    }
}

// Ten buttons over 300 pixels get 30 each with no gap, at the full height of 25; the last one
// starts at 270.
void TestDbNavigator::buttonsShareTheWidth()
{
    NavigatorFixture fixture(threeRows);
    QVERIFY(fixture.show());
    for (int index = 0; index < navigatorButtonCount; ++index)
        QCOMPARE(fixture.button(NavigatorButton(index))->geometry(), QRect(index * 30, 0, 30, 25));
}

QTEST_MAIN(TestDbNavigator)
#include "tst_db_navigator.moc"
