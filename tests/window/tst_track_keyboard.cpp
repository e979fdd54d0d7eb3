// Keyboard-first entry in the invoice track window over its own database:
// each row of the grid's keyboard table, from a start state, as the user
// presses the keys; then where the cursor is, the data state and what the
// table holds. And the navigator's enabling in each state.

#include "data/TClientDataSet.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_db_controls/DataControlFixture.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"
#include "support/TrackDatabase.h"

#include <QAbstractButton>
#include <QTest>

#include <utility>

using namespace dravik;
using dravik::testing::ModalWatch;
using dravik::testing::TrackDatabase;

namespace {

// The rows every case starts from, as the grid shows them.
const QList<QByteArrayList> seeded{{"114", "01", "AA"}, {"114", "02", "BB"}, {"114", "03", "CC"}};

// One keystroke in either of two forms: a named key with its modifiers, or a letter in `typed`.
// press() looks at `typed` first, so zero there is what marks the named form: "S-Tab" becomes
// {Key_Backtab, ShiftModifier, 0}, while the "Z" of "ZZ" becomes {0, NoModifier, 'Z'}.
struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    char typed = 0; // a letter typed as such
};

// Keys as written in the table: names separated by blanks ("Tab", "S-Tab",
// "C-Home", ...); any other word is typed letter by letter.
QList<Key> parseKeys(const QString &keys)
{
    // Built at the first call and kept for the rest. Shift+Tab is entered as Key_Backtab because
    // that is the key Qt reports for it, with Shift still held.
    static const QHash<QString, Key> named{
        {"Tab", {Qt::Key_Tab}},
        {"S-Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"Enter", {Qt::Key_Return}},
        {"Esc", {Qt::Key_Escape}},
        {"Up", {Qt::Key_Up}},
        {"Down", {Qt::Key_Down}},
        {"Left", {Qt::Key_Left}},
        {"Right", {Qt::Key_Right}},
        {"Home", {Qt::Key_Home}},
        {"End", {Qt::Key_End}},
        {"PgUp", {Qt::Key_PageUp}},
        {"PgDn", {Qt::Key_PageDown}},
        {"Ins", {Qt::Key_Insert}},
        {"F2", {Qt::Key_F2}},
        {"C-Home", {Qt::Key_Home, Qt::ControlModifier}},
        {"C-End", {Qt::Key_End, Qt::ControlModifier}},
        {"C-Up", {Qt::Key_Up, Qt::ControlModifier}},
        {"C-Down", {Qt::Key_Down, Qt::ControlModifier}},
        {"C-PgUp", {Qt::Key_PageUp, Qt::ControlModifier}},
        {"C-PgDn", {Qt::Key_PageDown, Qt::ControlModifier}},
        {"C-Left", {Qt::Key_Left, Qt::ControlModifier}},
        {"C-Right", {Qt::Key_Right, Qt::ControlModifier}},
        {"C-Del", {Qt::Key_Delete, Qt::ControlModifier}},
    };
    // The keys keep the order of the words: "C-End Down 11" gives four of them, Ctrl+End, Down,
    // '1' and '1'.
    QList<Key> parsed;
    for (const QString &word : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Names match whole and with their capitals; a word that is not in the table counts as
        // text to type.
        if (named.contains(word)) {
            parsed << named.value(word);
            continue;
        }
        // Text to type must be Latin-1: toLatin1() gives 0 for any other character, and 0 means a
        // named key.
        for (const QChar letter : word)
            parsed << Key{0, Qt::NoModifier, letter.toLatin1()};
    }
    return parsed;
}

// Works on its own copy, so the caller's row stays as it was read. Blanks around a stored value
// then make no difference to a comparison.
QByteArrayList trimmed(QByteArrayList row)
{
    for (QByteArray &value : row)
        value = value.trimmed();
    return row;
}

// The keys go to the window rather than to the grid, so that Qt hands each one to whatever has the
// focus at that moment, be it the grid or a cell editor an earlier key has opened.
void press(QWindow *window, const QString &keys)
{
    for (const Key &key : parseKeys(keys)) {
        if (key.typed)
            QTest::keyClick(window, key.typed);
        else
            QTest::keyClick(window, Qt::Key(key.key), key.modifiers);
    }
}

} // namespace

// Lets addColumn and QFETCH carry a DataState. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(DataState)

class TrackKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_database = dravik::testing::trackDatabaseOrFail(QStringLiteral("track-keyboard"));
        if (!m_database)
            return;
        for (const QByteArrayList &row : seeded)
            m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values (?, ?, ?)", {row[0], row[1], row[2]});
        m_form = std::make_unique<TFormDravik>(nullptr);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_form->bsSkinDBGrid1->setFocus();
    }
    void cleanup()
    {
        m_form.reset();
        m_database.reset();
    }

    // Rows and columns count from 0: column 0 is the year, 1 the month, 2 the track. `records`
    // includes a row still being inserted, while `table` holds only what has been saved, so the
    // two can differ by one.
    void keyboardTable_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("answer"); // to a question the keys bring up
        QTest::addColumn<int>("row");        // where the cursor ends
        QTest::addColumn<int>("column");
        QTest::addColumn<DataState>("state");
        QTest::addColumn<int>("records");   // as the grid counts them
        QTest::addColumn<QString>("table"); // "YY MM TRACK|..." in the table's order; "=" unchanged

        // A case that gives neither `table` nor `answer` expects the seeded rows untouched and no
        // question asked.
        const auto row = [](const char *what, const char *keys, int r, int c, DataState state, int records,
                            const char *table = "=", const char *answer = "") {
            // The values must follow the order of the addColumn calls, so `answer` goes second
            // here although the lambda takes it last.
            QTest::newRow(what) << keys << answer << r << c << state << records << table;
        };
        using S = DataState;
        row("Tab: next column", "Tab", 0, 1, S::Browse, 3);
        // Columns 0, 1, 2, then column 0 of row 1.
        row("Tab past the last column: next row", "Tab Tab Tab", 1, 0, S::Browse, 3);
        row("Shift+Tab before the first column: previous row's last", "Down S-Tab", 0, 2, S::Browse, 3);
        // The new row is typed at row 3. The last Tab saves it and opens another at row 4, so the
        // grid counts 3 + 1 + 1 = 5 records while the table holds four.
        row("Tab through a new last row saves it and appends", "C-End Down 115 Tab 01 Tab DD Tab", 4, 0, S::Insert, 5,
            "114 01 AA|114 02 BB|114 03 CC|115 01 DD");
        row("Enter moves on like Tab and saves the new row", "C-End Down 115 Enter 01 Enter DD Enter", 4, 0, S::Insert,
            5, "114 01 AA|114 02 BB|114 03 CC|115 01 DD");
        // Nothing was typed, so the third Tab returns to column 0 of the same row 3 instead of
        // saving and appending.
        row("Tab in an untouched appended row wraps without a new row", "C-End Down Tab Tab Tab", 3, 0, S::Insert, 4);
        // The first Esc gives up only the "11" in the cell; the row is still there and the state
        // is still Insert.
        row("Esc twice in an inserted row: the cell, then the row", "C-End Down 11 Esc", 3, 0, S::Insert, 4);
        // The second Esc drops the row, and the cursor falls back to row 2, the last stored one.
        row("Esc twice in an inserted row removes it", "C-End Down 11 Esc Esc", 2, 0, S::Browse, 3);
        row("Down at the last row appends", "C-End Down", 3, 0, S::Insert, 4);
        row("Down from an untouched appended row does nothing", "C-End Down Down", 3, 0, S::Insert, 4);
        row("Up leaves an untouched appended row: it is cancelled", "C-End Down Up", 2, 0, S::Browse, 3);
        row("Left and Right", "Right Right Left", 0, 1, S::Browse, 3);
        row("End and Home", "End", 0, 2, S::Browse, 3);
        row("Home", "End Home", 0, 0, S::Browse, 3);
        row("Page Down and Page Up", "PgDn", 2, 0, S::Browse, 3);
        row("Page Up", "PgDn PgUp", 0, 0, S::Browse, 3);
        row("Ctrl+End and Ctrl+Home", "C-End", 2, 0, S::Browse, 3);
        row("Ctrl+Home", "C-End C-Home", 0, 0, S::Browse, 3);
        row("Ctrl+Down and Ctrl+Up: last and first row on the screen", "C-Down", 2, 0, S::Browse, 3);
        row("Ctrl+Up", "C-Down C-Up", 0, 0, S::Browse, 3);
        row("Ctrl+Right and Ctrl+Left", "C-Right", 0, 2, S::Browse, 3);
        row("Ctrl+Left", "C-Right C-Left", 0, 0, S::Browse, 3);
        // The new row takes place 1, and the row that stood there moves down to 2.
        row("Insert: a new row before the current one", "Down Ins", 1, 0, S::Insert, 4);
        row("F2 opens the editor without changing the record", "F2", 0, 0, S::Browse, 3);
        // Typing alone saves nothing: the state is Edit and the table still reads "AA".
        row("typing edits the row", "End ZZ", 0, 2, S::Edit, 3);
        row("moving to another row saves the changed one", "End ZZ Down", 1, 2, S::Browse, 3,
            "114 01 ZZ|114 02 BB|114 03 CC");
        row("Esc restores the cell, Esc again cancels the edit", "End ZZ Esc Esc", 0, 2, S::Browse, 3);
        // The row below moves up into the gap, so the cursor stays at 1, now on "114 03 CC".
        row("Ctrl+Delete answered OK deletes the row", "Down C-Del", 1, 0, S::Browse, 2, "114 01 AA|114 03 CC", "OK");
        row("Ctrl+Delete answered Cancel keeps it", "Down C-Del", 1, 0, S::Browse, 3, "=", "Cancel");
        // The question comes up for an unsaved row too, but the table never held it and so stays
        // unchanged.
        row("Ctrl+Delete of a row being inserted discards it", "C-End Down 11 C-Del", 2, 0, S::Browse, 3, "=", "OK");
    }

    void keyboardTable()
    {
        QFETCH(QString, keys);
        QFETCH(QString, answer);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(DataState, state);
        QFETCH(int, records);
        QFETCH(QString, table);

        // In place before the keys are pressed, because a question has to be answered while
        // press() is still running. Where none is expected, "OK" stands by, and a question that
        // comes up all the same is recorded and fails the check on `texts`.
        const ModalWatch questions(answer.isEmpty() ? QStringLiteral("OK") : answer);
        press(m_form->windowHandle(), keys);

        TClientDataSet *cache = m_form->CDS_Dravik;
        QCOMPARE(cache->recNo(), row);
        QCOMPARE(m_form->bsSkinDBGrid1->selectedIndex(), column);
        QCOMPARE(cache->state(), state);
        QCOMPARE(cache->recordCount(), records);
        // Read from the database and not from the data set, so a row that is only pending in the
        // window does not count as stored.
        QCOMPARE(m_database->rows().size() == 0 ? QString() : tableText(), table == "=" ? seededText() : table);
        if (answer.isEmpty())
            QCOMPARE(questions.texts, QStringList());
        else
            QCOMPARE(questions.texts, QStringList{QStringLiteral("Delete record?")});
        QVERIFY(m_form->isVisible()); // Esc never closes the window
    }

    void newRowStartsAtItsYear_data()
    {
        QTest::addColumn<QString>("toColumn"); // keys that reach the column the new row comes from
        QTest::addColumn<QString>("how");      // Down at the last row, Insert, or the navigator's Insert
        for (const char *how : {"Down", "Ins", "navigator"}) {
            for (const auto &[column, keys] : {std::pair{"年度", "Home"}, {"月份", "Home Right"}, {"字軌", "End"}})
                QTest::newRow(qPrintable(QStringLiteral("%1 from %2").arg(how, column))) << keys << how;
        }
    }

    void newRowStartsAtItsYear()
    {
        QFETCH(QString, toColumn);
        QFETCH(QString, how);
        QWindow *window = m_form->windowHandle();
        press(window, QStringLiteral("C-End ") + toColumn);
        if (how == QLatin1String("navigator"))
            m_form->bsSkinDBNavigator1->button(NavigatorButton::Insert)->click();
        else
            press(window, how);
        QCOMPARE(m_form->CDS_Dravik->state(), DataState::Insert);
        QCOMPARE(m_form->bsSkinDBGrid1->selectedIndex(), 0);

        const ModalWatch noBox;
        press(window, QStringLiteral("2027 Enter 01 Enter AP Enter"));
        QCOMPARE(noBox.texts, QStringList());
        QCOMPARE(tableText(), seededText() + QStringLiteral("|2027 01 AP"));
    }

    // The names are in the order enabledButtons() writes them. As the whole text is compared, a
    // button missing from it must be disabled.
    void navigatorFollowsTheState_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("enabled"); // the buttons enabled, in the navigator's order
        QTest::newRow("first row") << ""
                                   << "Next Last Insert Delete Edit Refresh";
        QTest::newRow("middle row") << "Down"
                                    << "First Prior Next Last Insert Delete Edit Refresh";
        QTest::newRow("last row") << "C-End"
                                  << "First Prior Insert Delete Edit Refresh";
        // With a change pending, Post and Cancel come on and Edit goes off; the moves stay, since
        // row 1 has neighbours on both sides.
        QTest::newRow("editing") << "Down ZZ"
                                 << "First Prior Next Last Insert Delete Post Cancel Refresh";
        // The appended row is the last one, so Next and Last are off.
        QTest::newRow("inserting at the end") << "C-End Down"
                                              << "First Prior Insert Delete Post Cancel Refresh";
    }

    void navigatorFollowsTheState()
    {
        QFETCH(QString, keys);
        QFETCH(QString, enabled);
        press(m_form->windowHandle(), keys);
        QCOMPARE(enabledButtons(), enabled);
    }

    void emptyTableHasNothingToDelete()
    {
        m_database->run("delete from INV_WORD");
        // init() has already opened a window on the seeded rows, so a new one is built to start
        // from the emptied table. The old window is destroyed once the new one exists.
        m_form = std::make_unique<TFormDravik>(nullptr);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_form->bsSkinDBGrid1->setFocus();

        // Without rows there is nowhere to move and nothing to delete, yet Insert and Edit stay
        // on.
        QCOMPARE(enabledButtons(), QStringLiteral("Insert Edit Refresh"));
        const ModalWatch questions;
        QTest::keyClick(m_form->windowHandle(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(questions.texts, QStringList());
        QCOMPARE(m_form->CDS_Dravik->recordCount(), 0);
    }

    void navigatorDeleteAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("OK") << "OK" << 2;
        QTest::newRow("Cancel") << "Cancel" << 3;
    }

    // The click goes through the same question as Ctrl+Delete. Counting rows in the database shows
    // whether the answer reached the table: 3 - 1 = 2 after OK, 3 after Cancel.
    void navigatorDeleteAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(int, left);
        const ModalWatch questions(answer);
        m_form->bsSkinDBNavigator1->button(NavigatorButton::Delete)->click();
        QCOMPARE(questions.captions, QStringList{QStringLiteral("Confirm")});
        QCOMPARE(questions.texts, QStringList{QStringLiteral("Delete record?")});
        QCOMPARE(m_database->rows().size(), left);
    }

private:
    QString enabledButtons() const
    {
        // Indexed by the NavigatorButton value, so the names must keep that enumeration's order
        // and their number must match the loop's bound.
        static const char *names[] = {"First",  "Prior", "Next", "Last",   "Insert",
                                      "Delete", "Edit",  "Post", "Cancel", "Refresh"};
        QStringList enabled;
        for (int button = 0; button < 10; ++button) {
            if (m_form->bsSkinDBNavigator1->button(NavigatorButton(button))->isEnabled())
                enabled << QLatin1String(names[button]);
        }
        return enabled.join(QLatin1Char(' '));
    }

    // The rows these tests save differ in year or month, so sorting by the two gives one fixed
    // order.
    QString tableText() const
    {
        QStringList rows;
        for (const QByteArrayList &row : m_database->rows("select YY, MM, INV_WORD from INV_WORD order by YY, MM"))
            rows << QString::fromLatin1(trimmed(row).join(' '));
        return rows.join(QLatin1Char('|'));
    }

    // The same form as tableText(), "114 01 AA|114 02 BB|114 03 CC". `seeded` must stay sorted by
    // year and month for the two texts to agree.
    static QString seededText()
    {
        QStringList rows;
        for (const QByteArrayList &row : seeded)
            rows << QString::fromLatin1(row.join(' '));
        return rows.join(QLatin1Char('|'));
    }

    // Declared before the window so that it is also destroyed after it.
    std::unique_ptr<TrackDatabase> m_database;
    std::unique_ptr<TFormDravik> m_form;
};

QTEST_MAIN(TrackKeyboardTest)
#include "tst_track_keyboard.moc"
