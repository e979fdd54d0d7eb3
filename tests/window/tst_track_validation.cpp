// Every save of a track row is checked against the rows stored in the table:
// tracks are kept in capitals, and a year, month and track that already
// stand in the table are refused with a warning, the row kept as typed.

#include "data/TClientDataSet.h"
#include "data_aware/TField.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "skinned_db_controls/DataControlFixture.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"
#include "support/TrackDatabase.h"

#include <QAbstractButton>
#include <QTest>

using namespace dravik;
using dravik::testing::ModalWatch;
using dravik::testing::TrackDatabase;

namespace {

// Compared as a whole with the text of the box, so a change of wording in the window has to be
// repeated here.
const QString duplicateWarning = QStringLiteral("資料重複輸入");

} // namespace

class TrackValidationTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_database = dravik::testing::trackDatabaseOrFail(QStringLiteral("track-validation"));
        if (!m_database)
            return;
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD, USE_KEY) values ('114', '01', 'AB', '01')");
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD, USE_KEY) values ('114', '02', 'CD', '01')");
        m_database->run("insert into INV_WORD (YY, MM, USE_KEY) values ('114', '05', '01')"); // no track yet
        // The server refuses one track, as a rule of the table would.
        m_database->run("alter table INV_WORD add constraint REFUSED_TRACK check (INV_WORD is distinct from 'GH')");
        m_form = std::make_unique<TFormDravik>(nullptr);
        m_form->show();
    }
    void cleanup()
    {
        m_form.reset();
        m_database.reset();
    }

    void eachSaveIsChecked_data()
    {
        QTest::addColumn<int>("row");    // -1: a new row appended at the end
        QTest::addColumn<QString>("yy"); // null: left as it is
        QTest::addColumn<QString>("mm");
        QTest::addColumn<QString>("track");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored"); // the table afterwards, "YY MM TRACK|...", "(null)" for a null

        // What the table must still read after a refused save or one that changes nothing.
        const QString before = QStringLiteral("114 01 AB|114 02 CD|114 05 (null)");
        const QString none;
        QTest::newRow("a new track is stored in capitals") << -1 << "115"
                                                           << "01"
                                                           << "ab" << false << before + "|115 01 AB";
        // "ab" is refused against the stored "AB", so the comparison has to be made with the track
        // already in capitals.
        QTest::newRow("a duplicate of another row is refused") << -1 << "114"
                                                               << "01"
                                                               << "ab" << true << before;
        // Year, month and track must all agree to make a duplicate; here the month differs, in the
        // next case the track.
        QTest::newRow("the same track in another period")
            << -1 << "114"
            << "03"
            << "AB" << false << "114 01 AB|114 02 CD|114 03 AB|114 05 (null)";
        QTest::newRow("another track in the same period")
            << -1 << "114"
            << "01"
            << "XY" << false << "114 01 AB|114 01 XY|114 02 CD|114 05 (null)";
        // Row 0 is "114 01 AB". With the year left alone it becomes "114 02 CD", which is what row
        // 1 holds.
        QTest::newRow("an edit that makes another row's track is refused") << 0 << none << "02"
                                                                           << "CD" << true << before;
        // The row's own stored values are found in the table as well, so the check must leave that
        // row out or no unchanged row could be saved.
        QTest::newRow("a stored row retyped unchanged is no duplicate of itself") << 0 << "114"
                                                                                  << "01"
                                                                                  << "AB" << false << before;
        // "ab" turns into "AB", so the row again equals only its own stored values.
        QTest::newRow("a stored track retyped in lower case is no duplicate of itself")
            << 0 << none << none << "ab" << false << before;
        // Quotes in the month and the track must arrive in the table as typed; in an SQL text put
        // together from the values they would end the string early.
        QTest::newRow("a quote is data") << -1 << "114"
                                         << "0'"
                                         << "';" << false << "114 0' ';|" + before;
        // Row 2 gets a new month only. Its track must still read "(null)" and not turn into a
        // blank value.
        QTest::newRow("a track never given stays null")
            << 2 << none << "06" << none << false << "114 01 AB|114 02 CD|114 06 (null)";
    }

    void eachSaveIsChecked()
    {
        QFETCH(int, row);
        QFETCH(QString, yy);
        QFETCH(QString, mm);
        QFETCH(QString, track);
        QFETCH(bool, refused);
        QFETCH(QString, stored);

        TClientDataSet *cache = m_form->CDS_Dravik;
        if (row < 0)
            cache->append();
        else
            cache->setRecNo(row);
        // Only a null text skips the field, so that a case can change one field and leave the
        // others as stored.
        for (const auto &[name, text] : {std::pair{"YY", yy}, std::pair{"MM", mm}, std::pair{"INV_WORD", track}}) {
            if (!text.isNull())
                cache->setFieldText(field(name), text);
        }
        // Noted before the save, because a refusal must leave the row in the very state it was
        // being typed in.
        const DataState typing = cache->state();
        const QString status = m_form->bsSkinStatusPanel1->caption();

        // Set up before the click, which does not return until a box it brings up is closed.
        const ModalWatch boxes;
        m_form->bsSkinDBNavigator1->button(NavigatorButton::Post)->click();

        // Holds for both outcomes: `stored` is the new content after an accepted save and the old
        // one after a refusal.
        QCOMPARE(tableText(), stored);
        if (!refused) {
            QCOMPARE(boxes.texts, QStringList());
            QCOMPARE(cache->state(), DataState::Browse);
            return;
        }
        QCOMPARE(boxes.captions, QStringList{QStringLiteral("Warning")});
        QCOMPARE(boxes.texts, QStringList{duplicateWarning});
        // The row stays as typed, its track already in capitals.
        QCOMPARE(cache->state(), typing);
        // The refusal is told by the box alone; the status panel keeps its text.
        QCOMPARE(m_form->bsSkinStatusPanel1->caption(), status);
        // The capitals show in the open row even though it was not saved: "ab" typed, "AB"
        // displayed.
        QCOMPARE(cache->displayText(cache->recNo(), field("INV_WORD")), track.toUpper());
    }

    // A field without a value matches a stored null as well as a stored
    // blank value, so a track without a year or a month, or a row without
    // anything, stands in the table once too; a value matches neither. The
    // shipped table's unique index would refuse some of these rows itself:
    // each case also runs on a table without it.
    void fieldsWithoutAValueAreCheckedToo_data()
    {
        QTest::addColumn<bool>("twinsAllowed");
        QTest::addColumn<QString>("stored");    // rows "YY MM TRACK|…"; "-" a null, "_" a blank value
        QTest::addColumn<int>("row");           // -1: a new row appended at the end
        QTest::addColumn<QStringList>("typed"); // YY, MM, track; null: left as it is, empty: cleared
        QTest::addColumn<QString>("after");     // the table afterwards; empty: as stored (refused)

        // A default QString is null, while one made from a literal is not, even when it has no
        // characters. The test tells "leave the field" from "clear it" by that difference alone.
        const QString none;
        const QString empty = QStringLiteral("");
        const auto row = [&](const char *what, const char *stored, int at, const QStringList &typed,
                             const char *after) {
            // Each case becomes two data rows. Where the unique index is gone, a twin can be
            // turned away only by the window's own check.
            for (const bool twinsAllowed : {false, true}) {
                QTest::addRow("%s, %s", what, twinsAllowed ? "table without the unique index" : "shipped table")
                    << twinsAllowed << QString::fromLatin1(stored) << at << typed << QString::fromLatin1(after);
            }
        };
        row("a track without year and month entered again", "- - AB", -1, {empty, empty, "ab"}, "");
        // No field is set at all, so the appended row is posted untouched and still has to be
        // found equal to the stored row of nulls.
        row("a row without anything inserted and saved again", "- - -", -1, {none, none, none}, "");
        // A cleared year also counts as equal to a stored blank, not just to a null.
        row("an empty year matches a blank one", "_ 01 AB", -1, {empty, "01", "AB"}, "");
        row("an empty month matches a null one", "114 - AB", -1, {"114", empty, "AB"}, "");
        // "114" against a null is no match, so both rows stand in the table afterwards. The next
        // case is the reverse, a cleared year against a stored "114".
        row("a year matches no stored null", "- 01 AB", -1, {"114", "01", "AB"}, "- 01 AB|114 01 AB");
        row("an empty year matches no stored year", "114 01 AB", -1, {empty, "01", "AB"}, "- 01 AB|114 01 AB");
        row("a row without a year retyped is no duplicate of itself", "- 01 AB", 0, {none, none, "ab"}, "- 01 AB");
        // Clearing fields that are already null makes the row equal to itself only, and the save
        // goes through.
        row("a row without anything saved unchanged is no duplicate of itself", "- - -", 0, {empty, empty, empty},
            "- - -");
        // Nulls come first in the window's order; within a period, the order given.
        row("clearing a year where the track stands without one", "- 01 AB|114 01 AB", 1, {empty, none, none}, "");
        // Both rows have the same period, so their USE_KEY values 0 and 1 order them and row 1 is
        // the one with "AB". Clearing its track gives "114 01" without a track, which row 0
        // already is.
        row("clearing a track where the period has one without", "114 01 -|114 01 AB", 1, {none, none, empty}, "");
    }

    void fieldsWithoutAValueAreCheckedToo()
    {
        QFETCH(bool, twinsAllowed);
        QFETCH(QString, stored);
        QFETCH(int, row);
        QFETCH(QStringList, typed);
        QFETCH(QString, after);

        // The window from init() shows other rows; it is closed before the table is emptied and
        // changed under it.
        m_form.reset();
        m_database->run("delete from INV_WORD");
        if (twinsAllowed)
            m_database->allowTwinRows();
        // Each stored row's USE_KEY is its place in `stored`, so that rows of
        // one period stand in the window in the order given.
        const QStringList storedRows = stored.split(QLatin1Char('|'));
        for (qsizetype place = 0; place < storedRows.size(); ++place) {
            TrackDatabase::Values values;
            // "- 01 AB" at place 0 is bound as null, "01", "AB" and "0". FieldValue() is a null,
            // whereas FieldValue("") is a value that happens to be blank.
            for (const QString &text : storedRows[place].split(QLatin1Char(' ')))
                values << (text == QLatin1String("-")       ? FieldValue()
                               : text == QLatin1String("_") ? FieldValue("")
                                                            : FieldValue(text.toLatin1()));
            values << FieldValue(QByteArray::number(place));
            m_database->run("insert into INV_WORD (YY, MM, INV_WORD, USE_KEY) values (?, ?, ?, ?)", values);
        }
        m_form = std::make_unique<TFormDravik>(nullptr);
        m_form->show();

        TClientDataSet *cache = m_form->CDS_Dravik;
        if (row < 0)
            cache->append();
        else
            cache->setRecNo(row);
        // In the order of the entries in `typed`, which must therefore always have three.
        const char *names[] = {"YY", "MM", "INV_WORD"};
        for (int column = 0; column < 3; ++column) {
            if (!typed[column].isNull())
                cache->setFieldText(field(names[column]), typed[column]);
        }
        const DataState typing = cache->state();

        const ModalWatch boxes;
        m_form->bsSkinDBNavigator1->button(NavigatorButton::Post)->click();

        // An empty `after` means refused. The table is then compared with `stored` itself, so a
        // refused case has to list its rows in the order keysText() reads them.
        if (after.isEmpty()) {
            QCOMPARE(boxes.texts, QStringList{duplicateWarning});
            QCOMPARE(cache->state(), typing);
            QCOMPARE(keysText(), stored);
        } else {
            QCOMPARE(boxes.texts, QStringList());
            QCOMPARE(cache->state(), DataState::Browse);
            QCOMPARE(keysText(), after);
        }
    }

    // A refusal leaves nothing behind that blocks the row: only the track is typed anew, and the
    // year and month given before are saved with it.
    void aRefusedRowSavesOnceItsTrackIsFree()
    {
        TClientDataSet *cache = m_form->CDS_Dravik;
        cache->append();
        cache->setFieldText(field("YY"), QStringLiteral("114"));
        cache->setFieldText(field("MM"), QStringLiteral("02"));
        cache->setFieldText(field("INV_WORD"), QStringLiteral("cd"));
        {
            // Ends with the block, so that the second watch starts empty and counts just the boxes
            // of the second save.
            const ModalWatch boxes;
            m_form->bsSkinDBNavigator1->button(NavigatorButton::Post)->click();
            QCOMPARE(boxes.texts, QStringList{duplicateWarning});
        }
        cache->setFieldText(field("INV_WORD"), QStringLiteral("ef"));
        const ModalWatch boxes;
        m_form->bsSkinDBNavigator1->button(NavigatorButton::Post)->click();
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(tableText(), QStringLiteral("114 01 AB|114 02 CD|114 02 EF|114 05 (null)"));
    }

    void enterOnADuplicateTrackKeepsTheCursorInItsCell()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_form->bsSkinDBGrid1->setFocus();
        QWindow *window = m_form->windowHandle();
        QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Down);
        {
            const ModalWatch boxes(QStringLiteral("OK"), testing::clerkReadsABoxMs);
            for (const char key : QByteArray("114\r01\rab\r"))
                QTest::keyClick(window, key);
            QCOMPARE(boxes.texts, QStringList{duplicateWarning});
        }
        QCOMPARE(m_form->CDS_Dravik->state(), DataState::Insert);
        QCOMPARE(m_form->bsSkinDBGrid1->selectedIndex(), 2);

        const ModalWatch boxes;
        QTest::keyClick(window, Qt::Key_Backspace);
        QTest::keyClick(window, Qt::Key_Backspace);
        for (const char key : QByteArray("EF\r"))
            QTest::keyClick(window, key);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(tableText(), QStringLiteral("114 01 AB|114 01 EF|114 02 CD|114 05 (null)"));
    }

    // "116 01 GH" has no duplicate, so it is the constraint added in init() that turns it away.
    // The error must reach the user in a box, and the row must stay open for a correction.
    void aFailingCheckIsShownAndNothingIsSaved()
    {
        TClientDataSet *cache = m_form->CDS_Dravik;
        cache->append();
        cache->setFieldText(field("YY"), QStringLiteral("116"));
        cache->setFieldText(field("MM"), QStringLiteral("01"));
        cache->setFieldText(field("INV_WORD"), QStringLiteral("GH"));

        const ModalWatch boxes;
        m_form->bsSkinDBNavigator1->button(NavigatorButton::Post)->click();
        // Checked first, because a failed QCOMPARE leaves the test and first() must not be called
        // on an empty list.
        QCOMPARE(boxes.captions.size(), 1);
        // The application's name as caption sets this error apart from the duplicate box, which is
        // headed "Warning".
        QCOMPARE(boxes.captions.first(), QApplication::applicationDisplayName());
        // The constraint's name in the text shows that the database's own reason is passed on.
        QVERIFY2(boxes.texts.first().contains(QLatin1String("REFUSED_TRACK")), qPrintable(boxes.texts.first()));
        QCOMPARE(cache->state(), DataState::Insert);
        QCOMPARE(tableText(), QStringLiteral("114 01 AB|114 02 CD|114 05 (null)"));
    }

private:
    // Looked up at every call, as the field belongs to the data set of the present window and one
    // test builds a new window midway.
    TField *field(const char *name) const { return m_form->CDS_Dravik->findField(QLatin1String(name)); }

    // The track is part of the order because rows can share a period, as "114 01 AB|114 01 XY" do.
    // A null comes from rows() as "(null)" and is left in that form.
    QString tableText() const
    {
        QStringList rows;
        // Taken by value, since the values are trimmed in place.
        for (QByteArrayList row : m_database->rows("select YY, MM, INV_WORD from INV_WORD order by YY, MM, INV_WORD")) {
            for (QByteArray &value : row)
                value = value.trimmed();
            rows << QString::fromLatin1(row.join(' '));
        }
        return rows.join(QLatin1Char('|'));
    }

    // The table's years, months and tracks, "YY MM TRACK|…" in that order,
    // "-" for a null, "_" for a blank value.
    QString keysText() const
    {
        QStringList rows;
        for (const QByteArrayList &row :
             m_database->rows("select YY, MM, INV_WORD from INV_WORD order by YY, MM, INV_WORD")) {
            QStringList values;
            for (const QByteArray &value : row) {
                const QByteArray trimmed = value.trimmed();
                // The null is recognised by the "(null)" that rows() gives for it. A value of
                // nothing but blanks is empty after trimming and becomes "_", so the text can be
                // compared directly with the cases' own notation.
                values << (value == "(null)"       ? QStringLiteral("-")
                               : trimmed.isEmpty() ? QStringLiteral("_")
                                                   : QString::fromLatin1(trimmed));
            }
            rows << values.join(QLatin1Char(' '));
        }
        return rows.join(QLatin1Char('|'));
    }

    // Declared first so that it outlives the window when the members are destroyed.
    std::unique_ptr<TrackDatabase> m_database;
    std::unique_ptr<TFormDravik> m_form;
};

QTEST_MAIN(TrackValidationTest)
#include "tst_track_validation.moc"
