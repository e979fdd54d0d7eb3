// A server that stops answering under an open invoice track window (its
// process stopped, as a machine that hangs): the window keeps painting, says
// within two seconds that it waits, and lets the clerk give up; the row
// typed stays for correction, and once the server answers again the next
// save logs in afresh and saves. Rows typed on through a short stall are
// saved once each, in order, when it ends.

#include "NoticeWatch.h"
#include "OwnServer.h"
#include "TrackWindowDriver.h"

#include "data/TSQLConnection.h"
#include "module/ShowForm.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "support/ModalDriver.h"
#include "support/TrackDatabase.h"

#include <QElapsedTimer>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

using namespace dravik;
using namespace dravik::testing;

namespace {

using Rows = QList<QByteArrayList>;

const QByteArray seedRow =
    "insert into INV_WORD (YY, MM, INV_WORD, USE_KEY, INV_USE, INV_NOE) values ('114', '01', 'AB', '01', 'USE', 'NOE')";

// The server's process stopped for as long as it lives (and for sure
// continued when the test fails).
class StoppedServer {
public:
    explicit StoppedServer(qint64 pid) : m_pid(static_cast<pid_t>(pid)) { ::kill(m_pid, SIGSTOP); }
    ~StoppedServer() { resume(); }
    StoppedServer(const StoppedServer &) = delete;
    StoppedServer &operator=(const StoppedServer &) = delete;

    void resume()
    {
        if (m_stopped)
            ::kill(m_pid, SIGCONT);
        m_stopped = false;
    }

private:
    pid_t m_pid;
    bool m_stopped = true;
};

enum class Action { Insert, Edit, Delete };

} // namespace

Q_DECLARE_METATYPE(Action)

class ServerStallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        try {
            m_own = std::make_unique<OwnServer>(QStringLiteral(DRAVIK_OWN_SERVER_DIR));
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
    }
    void cleanupTestCase() { m_own.reset(); }

    void givingUpASaveKeepsTheRow_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("a new row") << Action::Insert;
        QTest::newRow("a changed track") << Action::Edit;
        QTest::newRow("a delete") << Action::Delete;
    }

    void givingUpASaveKeepsTheRow()
    {
        QFETCH(Action, action);
        TRACK_DATABASE(database, m_own->server(), QStringLiteral("stall"));
        database.run(seedRow);
        const Rows before = database.rows();
        TrackWindowDriver window;
        TClientDataSet &cache = window.cache();
        if (action == Action::Insert) {
            cache.append();
            window.type("YY", QStringLiteral("115"));
            window.type("MM", QStringLiteral("02"));
        }
        if (action != Action::Delete)
            window.type("INV_WORD", QStringLiteral("CD"));
        const int records = cache.recordCount();
        const NavigatorButton save = action == Action::Delete ? NavigatorButton::Delete : NavigatorButton::Post;

        QStringList boxes;
        qint64 noticeAfter = -1;
        QString noticeText;
        {
            StoppedServer stopped(m_own->pid());
            const NoticeWatch notice(true);
            boxes = window.press(save);
            noticeAfter = notice.shownAfterMs;
            noticeText = notice.text;
        }
        boxes.removeAll(QStringLiteral("Delete record?"));
        qInfo("the notice showed after %lld ms", noticeAfter);
        QVERIFY(noticeAfter >= 0);
        QVERIFY(noticeAfter < 2000);
        QCOMPARE(noticeText, QStringLiteral("Waiting for the database server…"));
        QCOMPARE(boxes, QStringList{givenUpText});
        QCOMPARE(cache.changeCount(), 0);
        QCOMPARE(cache.recordCount(), records);
        if (action == Action::Delete) {
            QCOMPARE(cache.state(), DataState::Browse);
        } else {
            QCOMPARE(cache.state(), action == Action::Insert ? DataState::Insert : DataState::Edit);
            QCOMPARE(window.shown("INV_WORD").trimmed(), QStringLiteral("CD"));
        }
        QCOMPARE(database.rows(), before);

        // The server answers again: the same action, tried again, saves.
        boxes = window.press(save);
        boxes.removeAll(QStringLiteral("Delete record?"));
        QCOMPARE(boxes, QStringList());
        QCOMPARE(cache.state(), DataState::Browse);
        QCOMPARE(cache.changeCount(), 0);
        const Rows after = database.rows();
        switch (action) {
        case Action::Insert:
            QCOMPARE(after.size(), before.size() + 1);
            break;
        case Action::Edit:
            QCOMPARE(after.size(), before.size());
            QCOMPARE(after.first().value(2), QByteArray("CD"));
            break;
        case Action::Delete:
            QCOMPARE(after.size(), before.size() - 1);
            break;
        }
        window.close();
    }

    // A commit the server is still busy with when the clerk gives up (a
    // customer's commit trigger that takes seconds, the first time only):
    // the server ends it once the client's end of the attachment is gone,
    // and only then is the row looked up: not saved, the clerk is told the
    // action was given up, and the row saved again is stored once, with no
    // duplicate warning of itself.
    void aCommitGivenUpWhileTheServerIsBusyWithIt()
    {
        TRACK_DATABASE(database, m_own->server(), QStringLiteral("slow-commit"));
        database.run(seedRow);
        database.isql("create sequence SLOW_COMMITS;\n"
                      "set term ^;\n"
                      "create trigger MARK_SLOW_COMMIT for INV_WORD active after insert position 0 as\n"
                      "begin\n"
                      "  if (gen_id(SLOW_COMMITS, 1) = 1) then\n"
                      "    rdb$set_context('USER_TRANSACTION', 'SLOW_COMMIT', '1');\n"
                      "end^\n"
                      "create trigger SLOW_COMMIT active on transaction commit position 0 as\n"
                      "  declare done timestamp;\n"
                      "begin\n"
                      "  if (rdb$get_context('USER_TRANSACTION', 'SLOW_COMMIT') = '1') then\n"
                      "  begin\n"
                      "    done = dateadd(5 second to cast('NOW' as timestamp));\n"
                      "    while (cast('NOW' as timestamp) < done) do\n"
                      "      done = done;\n"
                      "  end\n"
                      "end^\n"
                      "set term ;^\n");
        database.detach();
        TrackWindowDriver window;
        window.cache().append();
        window.type("YY", QStringLiteral("115"));
        window.type("MM", QStringLiteral("02"));
        window.type("INV_WORD", QStringLiteral("ZZ"));

        QStringList boxes;
        {
            const NoticeWatch notice(true);
            boxes = window.press(NavigatorButton::Post);
        }
        QCOMPARE(boxes, QStringList{givenUpText});
        QCOMPARE(window.cache().state(), DataState::Insert);
        const QByteArray stored = "select count(*) from INV_WORD where INV_WORD = 'ZZ'";
        QCOMPARE(database.rows(stored), (Rows{{"0"}}));

        QCOMPARE(window.press(NavigatorButton::Post), QStringList());
        QCOMPARE(window.cache().state(), DataState::Browse);
        QCOMPARE(database.rows(stored), (Rows{{"1"}}));
        window.close();
    }

    // The server restarted while the window stood open: the save finds the
    // old attachment gone before anything was committed, logs in again and
    // simply saves.
    void saveAfterTheServerRestarted()
    {
        TRACK_DATABASE(database, m_own->server(), QStringLiteral("restart"));
        database.run(seedRow);
        TrackWindowDriver window;
        window.cache().append();
        window.type("YY", QStringLiteral("115"));
        window.type("MM", QStringLiteral("02"));
        window.type("INV_WORD", QStringLiteral("CD"));
        database.detach();
        m_own->stop();
        m_own->resume();

        QCOMPARE(window.press(NavigatorButton::Post), QStringList());
        QCOMPARE(window.cache().state(), DataState::Browse);
        QCOMPARE(database.rows().size(), 2);
        window.close();
    }

    // Closing the window while the server is stopped and nothing waits
    // does not hang: letting go of the attachment is left behind.
    void closingOverAStoppedServer()
    {
        TRACK_DATABASE(database, m_own->server(), QStringLiteral("stall"));
        database.run(seedRow);
        TrackWindowDriver window;
        StoppedServer stopped(m_own->pid());
        QElapsedTimer clock;
        clock.start();
        window.close();
        qInfo("closed in %lld ms", clock.elapsed());
        QVERIFY(clock.elapsed() < 3000);
    }

    // A login begun for a window that is then not built after all does not
    // hold up the connection's end while the server does not answer (a
    // hang here ends the test by its time-out); it ends on its own once the
    // server answers, and the window opens as ever.
    void aLoginBegunAndLeftOverAStoppedServer()
    {
        TrackDatabase database(m_own->server(), QStringLiteral("stall"));
        database.run(seedRow);
        {
            StoppedServer stopped(m_own->pid());
            TSQLConnection connection(nullptr);
            connection.setConnectionName(QStringLiteral("Norvane"));
            connection.setLoadParamsOnConnect(true);
            connection.beginOpen();
        }
        TrackWindowDriver window;
        QCOMPARE(window.cache().state(), DataState::Browse);
        QCOMPARE(window.cache().recordCount(), 1);
        window.close();
    }

    // Opening while the server does not answer: the notice says so within
    // two seconds, centred on the screen as the window is not shown yet;
    // giving up ends in the error box and ShowForm gives 0. Once the server
    // answers again the window opens.
    void givingUpTheOpening()
    {
        TRACK_DATABASE(database, m_own->server(), QStringLiteral("stall"));
        database.run(seedRow);
        int shown = -1;
        qint64 noticeAfter = -1;
        QString noticeText;
        QStringList boxes;
        {
            StoppedServer stopped(m_own->pid());
            const NoticeWatch notice(true);
            const ModalWatch watch;
            shown = showForm();
            noticeAfter = notice.shownAfterMs;
            noticeText = notice.text;
            boxes = watch.texts;
        }
        qInfo("the notice showed after %lld ms", noticeAfter);
        QCOMPARE(shown, 0);
        QVERIFY(noticeAfter >= 0);
        QVERIFY(noticeAfter < 2000);
        QCOMPARE(noticeText, QStringLiteral("Connecting to the database server…"));
        QCOMPARE(boxes, QStringList{givenUpText});

        whenModal<TFormDravik>([](TFormDravik *form) { form->close(); });
        const ModalWatch none;
        QCOMPARE(showForm(), 0);
        QCOMPARE(none.texts, QStringList());
    }

    // Rows typed on while a save waits are held, and once the server
    // answers (before the clerk gave up) each is saved once, in order.
    void rowsTypedThroughAStall()
    {
        TRACK_DATABASE(database, m_own->server(), QStringLiteral("stall"));
        database.run(seedRow);
        TrackWindowDriver window;
        QWindow *keys = window.form().windowHandle();
        window.form().bsSkinDBGrid1->setFocus();
        QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Down);

        const ModalWatch boxes;
        auto stopped = std::make_unique<StoppedServer>(m_own->pid());
        const NoticeWatch notice(false);
        // The first Enter waits; what follows is typed during the wait, and
        // the server goes on after the notice showed.
        QTimer::singleShot(200, [&] {
            for (const char key : QByteArray("116\r02\rBB\r116\r03\rCC\r"))
                QTest::keyClick(keys, key);
        });
        QTimer::singleShot(1600, [&] { stopped->resume(); });
        for (const char key : QByteArray("116\r01\rAA\r"))
            QTest::keyClick(keys, key);
        QTRY_COMPARE_WITH_TIMEOUT(database.rows().size(), 4, 10000);
        QVERIFY(notice.shownAfterMs >= 0);
        QCOMPARE(boxes.texts, QStringList());
        QByteArrayList tracks;
        for (const QByteArrayList &row : database.rows())
            tracks << row.mid(0, 3).join(' ');
        QCOMPARE(tracks, (QByteArrayList{"114  01 AB", "116  01 AA", "116  02 BB", "116  03 CC"}));
        window.close();
    }

private:
    std::unique_ptr<OwnServer> m_own;
};

QTEST_MAIN(ServerStallTest)
#include "tst_server_stall.moc"
