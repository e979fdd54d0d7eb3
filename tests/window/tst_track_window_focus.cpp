// The invoice track window on a clerk's desktop, over its own database: the
// empty row the grid appends after a save waits while the clerk is away
// from the window (another window, minimised, rolled up, its system menu, a
// box over it), so the next entry is a row of its own; and once a box of
// the window is answered, the window has the keyboard again.

#include "data/TClientDataSet.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_controls/CaptionBarButton.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinMessage.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "skinned_db_controls/DataControlFixture.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "support/TrackDatabase.h"

#include <QMenu>
#include <QMessageBox>
#include <QTest>

using namespace dravik;
using dravik::testing::ModalWatch;
using dravik::testing::TrackDatabase;

namespace {

const QString inserting = QStringLiteral("資料新增模式");

// Sends each byte as a key click of its own without modifiers, so the text must stay within ASCII:
// `\r` arrives as Return and `\x1b` as Escape. A shortcut such as Ctrl+Delete has to be sent
// separately.
void type(QWindow *window, const QByteArray &keys)
{
    for (const char key : keys)
        QTest::keyClick(window, key);
}

} // namespace

class TrackWindowFocusTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_database = std::make_unique<TrackDatabase>(QStringLiteral("track-window-focus"));
        // The one stored row: the duplicate case types it again, the delete cases remove or keep
        // it, and it sorts ahead of the 115 and 116 rows.
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ')");
        // The server refuses one track, as a rule of the table would.
        m_database->run("alter table INV_WORD add constraint REFUSED_TRACK check (INV_WORD is distinct from 'GH')");
        // Built only after the table has its row and constraint, since the window shows the stored
        // rows as soon as it exists.
        m_form = std::make_unique<TFormDravik>(nullptr);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // Key clicks sent to the window go to its focus widget, so the grid must hold the focus
        // before a test types.
        m_form->bsSkinDBGrid1->setFocus();
    }
    void cleanup()
    {
        // The window goes before the database it works on, the reverse of init().
        m_form.reset();
        m_database.reset();
    }

    void waitingRowOutlastsTheClerkBeingAway_data()
    {
        // The text selects a branch in goAwayAndBack(); a new case needs its branch there, as an
        // unknown text merely activates the window again.
        QTest::addColumn<QString>("away");
        QTest::newRow("another window, and back") << "other window";
        QTest::newRow("minimised, and restored") << "minimise";
        QTest::newRow("rolled up, and restored") << "roll up";
        QTest::newRow("the system menu opened and closed") << "system menu";
        QTest::newRow("a click on the caption bar") << "caption bar";
        QTest::newRow("a box of the window's own") << "window's box";
        QTest::newRow("a box of the host's") << "host's box";
        QTest::newRow("the focus nobody's for a while") << "nobody";
    }

    void waitingRowOutlastsTheClerkBeingAway()
    {
        QFETCH(QString, away);
        QWindow *window = m_form->windowHandle();
        TClientDataSet *cache = m_form->CDS_Dravik;
        QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Down);
        // Return ends each cell; the third one saves 115 01 AB and leaves the grid on the appended
        // empty row, which the next two checks confirm.
        type(window, "115\r01\rAB\r");
        QCOMPARE(tableText(), QStringLiteral("114 12 ZZ|115 01 AB"));
        QCOMPARE(cache->state(), DataState::Insert);

        QVERIFY(goAwayAndBack(away));
        QCOMPARE(cache->state(), DataState::Insert);
        // Insert state alone would not show that the cursor stayed put: the next entry must also
        // begin in the first column of the same row.
        QCOMPARE(cache->recNo(), 2);
        QCOMPARE(m_form->bsSkinDBGrid1->selectedIndex(), 0);
        QCOMPARE(m_form->bsSkinStatusPanel1->caption(), inserting);

        // Created only now, so that boxes opened while the clerk was away are not counted.
        const ModalWatch noBox;
        type(window, "116\r02\rCD\r");
        QCOMPARE(noBox.texts, QStringList());
        // Had the waiting row been lost, 116 02 CD could have overwritten 115 01 AB instead of
        // becoming a third row.
        QCOMPARE(tableText(), QStringLiteral("114 12 ZZ|115 01 AB|116 02 CD"));
    }

    void windowHasTheKeyboardOnceItsBoxIsAnswered_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("box"); // its text
        QTest::addColumn<QString>("table");

        const QString before = QStringLiteral("114 12 ZZ");
        // Typed in small letters, `zz` still collides with the stored ZZ because the grid
        // upper-cases it.
        QTest::newRow("the duplicate warning")
            << QByteArray("114\r12\rzz\r") << "OK" << QStringLiteral("資料重複輸入") << before;
        // The two Escapes give up the row just appended, so Ctrl+Delete asks about the stored one:
        // OK empties the table, Cancel leaves 114 12 ZZ.
        QTest::newRow("the delete question, answered OK") << QByteArray("\x1b\x1b") << "OK"
                                                          << "Delete record?" << QString();
        QTest::newRow("the delete question, answered Cancel") << QByteArray("\x1b\x1b") << "Cancel"
                                                              << "Delete record?" << before;
        // GH breaks the constraint added in init(). The empty box text means that only the number
        // of boxes is checked, not the wording.
        QTest::newRow("the error box") << QByteArray("116\r01\rGH\r") << "OK"
                                       << "" << before;
    }

    void windowHasTheKeyboardOnceItsBoxIsAnswered()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QString, answer);
        QFETCH(QString, box);
        QFETCH(QString, table);
        QWindow *window = m_form->windowHandle();
        QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Down);
        {
            const ModalWatch boxes(answer, testing::clerkReadsABoxMs);
            type(window, keys);
            if (box == QLatin1String("Delete record?"))
                QTest::keyClick(window, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(boxes.texts.size(), 1);
            if (!box.isEmpty())
                QCOMPARE(boxes.texts.first(), box);
        }
        QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused == m_form->bsSkinDBGrid1 || m_form->bsSkinDBGrid1->isAncestorOf(focused));
        QCOMPARE(tableText(), table);

        // Alt+F4 closes the window, with whatever was being typed. (Shown
        // here without its modal run, it is hidden, not released.)
        m_form->setOnClose([](CloseAction &action) { action = CloseAction::Hide; });
        QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(tableText(), table);
    }

private:
    // Takes the clerk away from the window as `away` says and back; false
    // when the window did not come back active.
    bool goAwayAndBack(const QString &away)
    {
        TbsBusinessSkinForm *frame = m_form->bsBusinessSkinForm1;
        const auto captionButton = [frame](const char *name) {
            return frame->findChild<CaptionBarButton *>(QLatin1String(name));
        };
        if (away == QLatin1String("other window")) {
            QWidget other;
            other.show();
            other.activateWindow();
            if (!QTest::qWaitForWindowActive(&other))
                return false;
        } else if (away == QLatin1String("minimise")) {
            captionButton("minimizeButton")->click();
            QTest::qWait(20);
            m_form->showNormal();
        } else if (away == QLatin1String("roll up")) {
            captionButton("rollUpButton")->click();
            QTest::qWait(20);
            captionButton("rollUpButton")->click();
        } else if (away == QLatin1String("system menu")) {
            captionButton("sysMenuButton")->click();
            if (!QTest::qWaitFor([frame] { return frame->systemMenu()->isVisible(); }))
                return false;
            QTest::keyClick(frame->systemMenu(), Qt::Key_Escape);
        } else if (away == QLatin1String("caption bar")) {
            QTest::mouseClick(frame, Qt::LeftButton, {}, frame->captionBarRect().center());
        } else if (away == QLatin1String("window's box")) {
            const ModalWatch answer(QStringLiteral("OK"), testing::clerkReadsABoxMs);
            m_form->bsSkinMessage1->messageDlg(QStringLiteral("Note"), MessageKind::Information, MessageButtons::Ok);
        } else if (away == QLatin1String("host's box")) {
            const ModalWatch answer(QStringLiteral("OK"), testing::clerkReadsABoxMs);
            QMessageBox::information(nullptr, QStringLiteral("Host"), QStringLiteral("Note"));
        } else if (away == QLatin1String("nobody")) {
            QApplication::focusWidget()->clearFocus();
            QTest::qWait(20);
            m_form->bsSkinDBGrid1->setFocus(Qt::MouseFocusReason);
        }
        m_form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_form.get()))
            return false;
        QTest::qWait(20);
        return true;
    }

    QString tableText() const
    {
        // Cells are joined by a space and rows by `|`, as in `114 12 ZZ|115 01 AB`. Sorting on all
        // three columns keeps the text independent of insertion order, trimming drops the padding
        // of fixed-length values, and an empty table gives an empty text.
        QStringList rows;
        for (QByteArrayList row : m_database->rows("select YY, MM, INV_WORD from INV_WORD order by YY, MM, INV_WORD")) {
            for (QByteArray &value : row)
                value = value.trimmed();
            rows << QString::fromLatin1(row.join(' '));
        }
        return rows.join(QLatin1Char('|'));
    }

    // Declared before the window so that, even without cleanup(), the window is destroyed first.
    std::unique_ptr<TrackDatabase> m_database;
    std::unique_ptr<TFormDravik> m_form;
};

QTEST_MAIN(TrackWindowFocusTest)
#include "tst_track_window_focus.moc"
