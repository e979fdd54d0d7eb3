/*
 * Checks how ServerWaitGate treats a window's input while a server call keeps the event loop
 * running. SlowServer plays the connection: a key press in RecordingWindow calls its wait, which
 * nests an event loop, so a timer set beforehand can type, click or close in the middle of that
 * key press. The window logs what it handled in `handled`, and the tests compare that list with
 * the expected order. Server, window and gate are made anew for each test, and the gate follows
 * the server before the first wait starts.
 */
#include "data_aware/ServerWait.h"
#include "skinned_controls/SkinMessageDialog.h"
#include "skinned_controls/SkinWaitNotice.h"
#include "template/ServerWaitGate.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

using namespace dravik;

namespace {

// A server that takes as long as it is told, and can be given up: its wait
// runs the event loop as the connection's does.
class SlowServer : public ServerWaitSource {
public:
    using ServerWaitSource::ServerWaitSource;

    // Waits `ms`, or until given up; returns how it was given up, if it was.
    std::optional<GiveUp> wait(int ms, Activity activity = Activity::Working)
    {
        // Clears the answer of an earlier wait, so that a give-up is reported by one call only.
        m_gaveUp.reset();
        emit waitStarted(activity);
        QEventLoop loop;
        m_loop = &loop;
        // The loop is also the timer's context: when a give-up ends the wait early, the loop is
        // destroyed and the timer goes with it.
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop is a local, so the pointer is cleared before waitFinished: a slot of that
        // signal calling giveUp finds no loop to quit.
        m_loop = nullptr;
        emit waitFinished();
        return m_gaveUp;
    }

    // Notes the answer before ending the loop, so that wait returns it. With no wait running it is
    // only noted, and the next wait clears it.
    void giveUp(GiveUp how) override
    {
        m_gaveUp = how;
        if (m_loop)
            m_loop->quit();
    }

private:
    QEventLoop *m_loop = nullptr;
    std::optional<GiveUp> m_gaveUp;
};

// The window: what it was typed, in the order it handled it. "w" waits on
// the server; "m" waits and then raises a message box, as a refused save
// does.
class RecordingWindow : public QDialog {
public:
    explicit RecordingWindow(SlowServer &server) : m_server(server)
    {
        resize(300, 200);
        button = new QPushButton(QStringLiteral("Act"), this);
        button->setGeometry(10, 10, 80, 30);
        // A click must not take the keyboard focus from the window, whose keyPressEvent does the
        // recording.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this] { handled << QStringLiteral("click"); });
        setFocusPolicy(Qt::StrongFocus);
    }

    QStringList handled;
    QPushButton *button;
    // Milliseconds the next wait takes unless given up; read at the key press, so a test sets it
    // before the first key.
    int waitMs = 300;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Escape's own text is a control character; a readable name keeps the expected lists
        // plain.
        const QString text = event->key() == Qt::Key_Escape ? QStringLiteral("Esc") : event->text();
        handled << text;
        if (text == QLatin1String("w") || text == QLatin1String("m")) {
            const std::optional<ServerWaitSource::GiveUp> gaveUp = m_server.wait(waitMs);
            handled << (gaveUp ? QStringLiteral("gave up") : QStringLiteral("done"));
            if (text == QLatin1String("m")) {
                // Set before exec, which blocks until the box is closed: the timer fires 100 ms
                // later inside the box's own loop.
                QTimer::singleShot(100, this, [] {
                    if (QWidget *box = QApplication::activeModalWidget())
                        box->close();
                });
                QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("refused"),
                                QMessageBox::Ok, this);
                box.exec();
                handled << QStringLiteral("box");
            }
        }
        // QDialog's handler is not called, so an Esc that arrives here is recorded and does not
        // reject the dialog.
        event->accept();
    }

private:
    SlowServer &m_server;
};

// Sends the keys through the native window, so they take the application's normal delivery path.
// The window must have been shown, and `keys` must be Latin-1.
void type(QWidget *window, const QString &keys)
{
    for (const QChar key : keys)
        QTest::keyClick(window->windowHandle(), key.toLatin1());
}

// Runs `typing` while the window handles `first`, `afterMs` into its wait.
void typeDuring(RecordingWindow &window, char first, int afterMs, const std::function<void()> &typing)
{
    // The timer has to be started first: the key click runs the window's handler, and with it the
    // whole wait, before control comes back here.
    QTimer::singleShot(afterMs, &window, typing);
    QTest::keyClick(window.windowHandle(), first);
}

} // namespace

class TestServerWaitGate : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_server = std::make_unique<SlowServer>();
        m_window = std::make_unique<RecordingWindow>(*m_server);
        m_gate = new ServerWaitGate(m_window.get(),
                                    MessageLook{nullptr, QStringLiteral("button"), QStringLiteral("stdlabel")});
        m_gate->follow(m_server.get());
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        // The window holds a reference to the server, so it goes first.
        m_window.reset();
        m_server.reset();
    }

    void keysTypedDuringAWait_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("during");
        QTest::addColumn<QStringList>("handled");
        QTest::newRow("come after the wait, in order") << "w"
                                                       << "abc" << QStringList{"w", "done", "a", "b", "c"};
        QTest::newRow("are dropped when a message box follows") << "m"
                                                                << "abc" << QStringList{"m", "done", "box"};
        QTest::newRow("wait behind one that waits again") << "w"
                                                          << "wxy" << QStringList{"w", "done", "w", "done", "x", "y"};
    }
    void keysTypedDuringAWait()
    {
        QFETCH(QString, first);
        QFETCH(QString, during);
        QFETCH(QStringList, handled);
        // 50 ms falls well inside the default wait of 300 ms, so the keys of `during` arrive while
        // the first key is still being handled.
        typeDuring(*m_window, first.at(0).toLatin1(), 50, [&] { type(m_window.get(), during); });
        QTRY_COMPARE(m_window->handled, handled);
        // Nothing arrives late.
        QTest::qWait(400);
        // The 400 ms pause outlasts another 300 ms wait, so a key released late would show up in
        // the list.
        QCOMPARE(m_window->handled, handled);
    }

    void aKeyTypedDuringAReleasedKeysWaitComesLast()
    {
        // The second "w" is released after the first wait and waits in turn;
        // "z", typed during that second wait, comes after the "x" held before.
        typeDuring(*m_window, 'w', 50, [&] {
            type(m_window.get(), "wx");
            // Counted from the first "w": its wait ends at about 300 ms and the second runs to
            // about 600 ms. This timer starts at 50 ms and fires at about 450 ms, inside the
            // second wait.
            QTimer::singleShot(400, m_window.get(), [&] { type(m_window.get(), "z"); });
        });
        QTRY_COMPARE(m_window->handled, (QStringList{"w", "done", "w", "done", "x", "z"}));
    }

    // Unlike keys, a click made during the wait is dropped and not held back. The last click, made
    // after the wait, shows that the button does work again.
    void mousePressesDuringAWaitDoNothing()
    {
        typeDuring(*m_window, 'w', 50, [&] { QTest::mouseClick(m_window->button, Qt::LeftButton); });
        QTRY_COMPARE(m_window->handled, (QStringList{"w", "done"}));
        QTest::qWait(100);
        QCOMPARE(m_window->handled, (QStringList{"w", "done"}));
        QTest::mouseClick(m_window->button, Qt::LeftButton);
        QCOMPARE(m_window->handled, (QStringList{"w", "done", "click"}));
    }

    void busyPointerForTheWholeWait()
    {
        // Stays empty if no override cursor was set, which the comparison tells apart from a wrong
        // shape.
        std::optional<Qt::CursorShape> during;
        typeDuring(*m_window, 'w', 10, [&] {
            if (const QCursor *cursor = QGuiApplication::overrideCursor())
                during = cursor->shape();
        });
        QTRY_COMPARE(m_window->handled, (QStringList{"w", "done"}));
        QCOMPARE(during, std::optional<Qt::CursorShape>(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void theNoticeGivesUp_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("its button") << false;
        QTest::newRow("Esc") << true;
    }
    void theNoticeGivesUp()
    {
        QFETCH(bool, byEsc);
        // Long enough that the wait cannot run out before the notice is used; running out would
        // log "done" instead of "gave up".
        m_window->waitMs = 20000;
        bool noticeShown = false;
        typeDuring(*m_window, 'w', 50, [&] {
            // An Esc before the notice shows is a typed key like the others.
            QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
            // Polling for the notice starts from a timer of its own, after the callback that typed
            // the Esc has returned. That first Esc is held and reaches the window after the wait,
            // hence the last entry below.
            QTimer::singleShot(0, m_window.get(), [&] { waitForNoticeThenGiveUp(byEsc, noticeShown); });
        });
        QTRY_COMPARE(m_window->handled, (QStringList{"w", "gave up", "Esc"}));
        QVERIFY(noticeShown);
        QVERIFY(!m_gate->notice()->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void noticeOnlyAfterASecond()
    {
        m_window->waitMs = 300;
        bool shown = false;
        // Looks at 250 ms, late in the 300 ms wait but before it ends.
        typeDuring(*m_window, 'w', 250, [&] { shown = m_gate->notice()->isVisible(); });
        QTRY_COMPARE(m_window->handled, (QStringList{"w", "done"}));
        QVERIFY(!shown);
    }

    // The close request ends the 20 s wait by itself: "gave up" is logged, no further entry
    // follows, and the window ends up hidden.
    void closingDuringAWaitGivesUpSilentlyThenCloses()
    {
        m_window->waitMs = 20000;
        typeDuring(*m_window, 'w', 50, [&] { m_window->close(); });
        QTRY_VERIFY(!m_window->isVisible());
        QCOMPARE(m_window->handled, (QStringList{"w", "gave up"}));
    }

private:
    // Polls every 20 ms for up to 5 s, with the event loop running so that the notice can appear.
    // `noticeShown` reports whether it did; the caller checks it once the wait is over.
    void waitForNoticeThenGiveUp(bool byEsc, bool &noticeShown)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_gate->notice()->isVisible() && clock.elapsed() < 5000)
            QTest::qWait(20);
        noticeShown = m_gate->notice()->isVisible();
        // Esc goes to the notice's own window, not to the recording one, so it is not logged
        // there. The button is found by its object name.
        if (byEsc)
            QTest::keyClick(m_gate->notice()->windowHandle(), Qt::Key_Escape);
        else
            QTest::mouseClick(m_gate->notice()->findChild<QWidget *>(QStringLiteral("Give up")), Qt::LeftButton);
    }

    std::unique_ptr<SlowServer> m_server;
    std::unique_ptr<RecordingWindow> m_window;
    ServerWaitGate *m_gate = nullptr;
};

QTEST_MAIN(TestServerWaitGate)
#include "tst_server_wait_gate.moc"
