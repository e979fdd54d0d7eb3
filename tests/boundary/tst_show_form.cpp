// ShowForm inside a Qt program: results, the window's lifetime, and how
// errors of the open window reach the user.

#include "error_boundary/ErrorBoundary.h"
#include "errors/Errors.h"
#include "invoice_track/FrmDravik.h"
#include "module/ShowForm.h"
#include "skinned_controls/ModalResult.h"
#include "support/ModalDriver.h"

#include <QMessageBox>
#include <QPointer>
#include <QTest>

using namespace dravik;
using dravik::testing::whenModal;

namespace {

// Counts how often each FormDravik shown is destroyed.
struct WindowWatch {
    // Turns null when the window is destroyed, which tells a destroyed window from one that was
    // merely hidden.
    QPointer<TFormDravik> window;
    int destroyed = 0;

    void follow(TFormDravik *shown)
    {
        window = shown;
        // The connection has no context object and captures this watch, so the watch must outlive
        // the window it follows. The tests declare it before calling showForm().
        QObject::connect(shown, &QObject::destroyed, [this] { ++destroyed; });
    }
};

bool anyInvoiceTrackWindowLeft()
{
    // topLevelWidgets() lists hidden windows too, so a window that closing only hid still counts
    // as left.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TFormDravik *>(widget))
            return true;
    }
    return false;
}

} // namespace

// Tests that open a window set up whenModal first, because showForm() and showModal() return only
// once the window has ended. What the callback sees is copied to locals and checked afterwards.
class ShowFormTest : public QObject {
    Q_OBJECT

private slots:
    void modalResultGivesTheReturnValue_data()
    {
        QTest::addColumn<int>("modalResult");
        QTest::addColumn<int>("returned");
        QTest::newRow("OK") << int(mrOk) << -1;
        QTest::newRow("Cancel") << int(mrCancel) << 0;
        // Only mrOk gives -1; this row shows that a result which is neither OK nor Cancel falls to
        // 0 and is not passed through.
        QTest::newRow("any other result") << 7 << 0;
    }

    void modalResultGivesTheReturnValue()
    {
        QFETCH(int, modalResult);
        QFETCH(int, returned);
        WindowWatch watch;
        whenModal<TFormDravik>([&](TFormDravik *window) {
            watch.follow(window);
            // Sets the modal result directly, so the row's number reaches showForm() without a key
            // or a close request choosing it.
            window->done(modalResult);
        });
        QCOMPARE(showForm(), returned);
        QCOMPARE(watch.destroyed, 1);
        QVERIFY(watch.window.isNull());
    }

    void closingTheWindowGivesZeroAndDestroysItOnce_data()
    {
        QTest::addColumn<QKeyCombination>("closeKey");
        QTest::newRow("close()") << QKeyCombination();
        QTest::newRow("Alt+F4") << QKeyCombination(Qt::AltModifier, Qt::Key_F4);
    }

    void closingTheWindowGivesZeroAndDestroysItOnce()
    {
        QFETCH(QKeyCombination, closeKey);
        WindowWatch watch;
        whenModal<TFormDravik>([&](TFormDravik *window) {
            watch.follow(window);
            // A default QKeyCombination holds Key_unknown, which marks the row that calls close()
            // instead of pressing a key.
            if (closeKey.key() == Qt::Key_unknown)
                window->close();
            else
                QTest::keyClick(window->windowHandle(), closeKey.key(), closeKey.keyboardModifiers());
        });
        QCOMPARE(showForm(), 0);
        // Read before any posted deletion is flushed: the window must already be gone when
        // showForm() returns.
        QCOMPARE(watch.destroyed, 1);
        QVERIFY(!anyInvoiceTrackWindowLeft());
        // The release the window asked for on closing must not strike later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(watch.destroyed, 1);
    }

    void escapeDoesNotCloseTheWindow()
    {
        bool stillShownAfterEscape = false;
        whenModal<TFormDravik>([&](TFormDravik *window) {
            // QDialog by itself rejects on Escape. The key goes to the native window handle, so it
            // takes the usual Qt path to the focused widget.
            QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
            // Lets a close that the key might have queued take effect before visibility is read.
            QCoreApplication::processEvents();
            stillShownAfterEscape = window->isVisible();
            window->close();
        });
        QCOMPARE(showForm(), 0);
        QVERIFY(stillShownAfterEscape);
    }

    void twoCallsShowTwoIndependentWindows()
    {
        QList<QPointer<TFormDravik>> shown;
        // One window per call, strictly one after the other; both pointers being null at the end
        // shows that each call destroyed its own window.
        for (int call = 0; call < 2; ++call) {
            whenModal<TFormDravik>([&](TFormDravik *window) {
                shown.append(window);
                window->close();
            });
            QCOMPARE(showForm(), 0);
        }
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].isNull() && shown[1].isNull());
    }

    void windowOpensCentredWithTheGridFocused()
    {
        QRect geometry;
        QString focused;
        whenModal<TFormDravik>([&](TFormDravik *window) {
            // Takes in the window manager's frame, so the centre checked is that of the whole
            // window as the user sees it.
            geometry = window->frameGeometry();
            // The window may be up before the window system has activated it.
            if (QTest::qWaitForWindowActive(window) && QApplication::focusWidget())
                focused = QApplication::focusWidget()->objectName();
            window->close();
        });
        showForm();
        // Spans every screen of the virtual desktop, so with two monitors side by side the
        // expected centre lies where they meet.
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        // One pixel is allowed for rounding: on a desktop 1920 wide starting at 0 the centre is
        // 959, and a frame 801 wide has its centre at 959 when placed at 559, but at 960 when
        // placed at 560.
        QVERIFY(qAbs(geometry.center().x() - desktop.center().x()) <= 1);
        QVERIFY(qAbs(geometry.center().y() - desktop.center().y()) <= 1);
        // The name stays empty if the window was not activated in time, so that case fails here as
        // well.
        QCOMPARE(focused, QStringLiteral("bsSkinDBGrid1"));
    }

    void errorInAHandlerIsShownAndTheWindowStays_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("error") << false << QStringLiteral("Must apply updates before refreshing data.");
        QTest::newRow("silent abort") << true << QString();
    }

    void errorInAHandlerIsShownAndTheWindowStays()
    {
        QFETCH(bool, silent);
        QFETCH(QString, boxText);
        // Built here instead of through showForm(), so that the close handler can be set before
        // the window is shown.
        TFormDravik window(nullptr);
        int closeAttempts = 0;
        window.setOnClose([&](CloseAction &) {
            // Only the first attempt throws. The second returns with the close action unchanged,
            // which lets the window end and showModal() return.
            if (++closeAttempts > 1)
                return;
            if (silent)
                throw SilentAbort();
            throw DravikError(QStringLiteral("Must apply updates before refreshing data"));
        });

        QString shownText;
        bool stayedOpen = false;
        whenModal<TFormDravik>([&](TFormDravik *modal) {
            // The silent row expects no box, so nothing waits for one and shownText stays empty,
            // as its boxText is.
            if (!silent) {
                whenModal<QMessageBox>([&](QMessageBox *box) {
                    shownText = box->text();
                    QCOMPARE(box->icon(), QMessageBox::Critical);
                    QCOMPARE(box->windowTitle(), QApplication::applicationDisplayName());
                    box->accept();
                });
            }
            modal->close();
            // Being the active modal widget as well as visible shows that the error box is gone
            // and the window still has the input.
            stayedOpen = modal->isVisible() && QApplication::activeModalWidget() == modal;
            modal->close();
        });
        QCOMPARE(window.showModal(), int(mrCancel));
        QVERIFY(stayedOpen);
        QCOMPARE(shownText, boxText);
    }

    void errorBoxTextEndsInAFullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // The rows pin a comparison of the last character with '.' (0x2E): 'r' (0x72) sorts after
        // it and gains a full stop, while '!' (0x21) and the quote (0x27) sort before it and gain
        // none.
        QTest::newRow("sentence") << "Record not found or changed by another user"
                                  << "Record not found or changed by another user.";
        QTest::newRow("already a full stop") << "Update affected more than 1 record."
                                             << "Update affected more than 1 record.";
        QTest::newRow("sorts before '.'") << "Unable to Load libfbclient.so.2!"
                                          << "Unable to Load libfbclient.so.2!";
        QTest::newRow("closing quote sorts before '.'") << "File 'a.ini'"
                                                        << "File 'a.ini'";
        // The last character's code is far above 0x2E, so an ASCII full stop is added even to
        // Chinese text.
        QTest::newRow("Chinese text") << QStringLiteral("資料重複輸入") << QStringLiteral("資料重複輸入.");
        // With no last character to compare, the text must stay empty and not become a lone full
        // stop.
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorBoxTextEndsInAFullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(message), shown);
    }
};

// Supplies the QApplication that the widgets and their modal loops need.
QTEST_MAIN(ShowFormTest)
#include "tst_show_form.moc"
