// The link to the server cut under an open invoice track window, the client
// and the server each in a network namespace of the test's own (run through
// in_cut_off_namespaces.sh): the window says within two seconds that it
// waits and lets the clerk give up; once the link is back the next save
// logs in afresh and saves. A commit whose request or reply is lost is
// looked up in the table: the clerk is told the row was saved only when it
// is there, and that it was not only once the request can no longer arrive.

#include "NoticeWatch.h"
#include "TrackWindowDriver.h"

#include "support/ModalDriver.h"
#include "support/TrackDatabase.h"

#include <QProcess>
#include <QRegularExpression>

using namespace dravik;
using namespace dravik::testing;

namespace {

const QByteArray seedRow =
    "insert into INV_WORD (YY, MM, INV_WORD, USE_KEY, INV_USE, INV_NOE) values ('114', '01', 'AB', '01', 'USE', 'NOE')";

// The commit of a save, as the client sends it: the operation and the
// transaction's handle.
const QString commitRequestBytes = QStringLiteral("8");

// Runs scripts/lib/test-netns `command` on the test's link.
void link(const QString &command, const QString &size = {})
{
    QStringList arguments{command, qEnvironmentVariable("LINK_DIR")};
    if (!size.isEmpty())
        arguments << size;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(DRAVIK_TEST_NETNS_SCRIPT), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        QFAIL(qPrintable(QStringLiteral("test-netns %1 failed").arg(command)));
}

// The link healed when it goes, whatever failed.
struct HealedAfterwards {
    ~HealedAfterwards() { link(QStringLiteral("heal")); }
};

const QString savedText = QStringLiteral("The connection to the server was lost; the row was saved.");
const QString unknownText =
    QStringLiteral("The connection to the server was lost while saving; whether the row was saved is not known.");

QByteArrayList tracksOf(const QList<QByteArrayList> &rows)
{
    QByteArrayList tracks;
    for (const QByteArrayList &row : rows)
        tracks << row.mid(0, 3).join(' ');
    return tracks;
}

// The name of the case's own database: the server still holds the
// attachments of the other cases, whose end of the link never reached it.
QString databaseOfTheCase()
{
    return QStringLiteral("commit-%1")
        .arg(QString::fromLatin1(QTest::currentDataTag()))
        .replace(QRegularExpression(QStringLiteral("[^a-z-]")), QStringLiteral("-"));
}

// A change whose commit the test will lose: `database` with one row, INV_USE and INV_NOE null
// (the lookup of the row stored matches them as nulls), and with `padded` a
// trigger of the customer's that pads the month, in a table without a
// unique index; then a window with `action` typed ("insert" a row, "edit"
// its month, or "delete" it, which is left to the press).
struct LostCommitCase {
    LostCommitCase(TrackDatabase &track, bool padded, const QString &action) : database(track)
    {
        database.run("insert into INV_WORD (YY, MM, INV_WORD, USE_KEY) values ('114', '01', 'AB', '01')");
        if (padded) {
            database.allowTwinRows();
            database.isql("set term ^;\n"
                          "create trigger PAD_MONTH for INV_WORD active before insert or update position 0 as\n"
                          "begin\n"
                          "  new.MM = lpad(trim(new.MM), 2, '0');\n"
                          "end^\n"
                          "set term ;^\n");
        }
        // Its own requests are done before the link is armed.
        expected = tracksOf(database.rows());
        database.detach();
        window.emplace();
        if (action == QLatin1String("insert")) {
            window->cache().append();
            window->type("YY", QStringLiteral("115"));
            window->type("MM", QStringLiteral("2"));
            window->type("INV_WORD", QStringLiteral("CD"));
            expected << (padded ? "115  02 CD" : "115  2  CD");
        } else if (action == QLatin1String("edit")) {
            window->type("MM", QStringLiteral("3"));
            expected = {padded ? "114  03 AB" : "114  3  AB"};
        } else {
            expected.clear();
        }
    }

    // The change counts as saved, the table holds it once, and the row kept
    // is the one stored: its next edit finds it.
    void verifySavedOnce()
    {
        QCOMPARE(window->cache().changeCount(), 0);
        QCOMPARE(window->cache().state(), DataState::Browse);
        QCOMPARE(tracksOf(database.rows()), expected);
        if (!expected.isEmpty()) {
            window->type("INV_WORD", QStringLiteral("EF"));
            QCOMPARE(window->press(NavigatorButton::Post), QStringList());
            QCOMPARE(database.rows("select count(*) from INV_WORD where INV_WORD = 'EF'"),
                     (QList<QByteArrayList>{{"1"}}));
        }
        window->close();
    }

    TrackDatabase &database;
    QByteArrayList expected;
    std::optional<TrackWindowDriver> window;
};

} // namespace

class LinkCutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("LINK_DIR") || qEnvironmentVariableIsEmpty("SERVER_DIR"))
            QFAIL("run through in_cut_off_namespaces.sh");
    }

    // The link cut while the window is idle; the clerk saves, sees the
    // notice, gives up, and has the row back; the link heals, and the same
    // save goes through on a new attachment.
    void linkCutThenHealed()
    {
        TRACK_DATABASE(database, server(), QStringLiteral("cut"));
        database.run(seedRow);
        TrackWindowDriver window;
        window.cache().append();
        window.type("YY", QStringLiteral("115"));
        window.type("MM", QStringLiteral("02"));
        window.type("INV_WORD", QStringLiteral("CD"));

        QStringList boxes;
        qint64 noticeAfter = -1;
        {
            const HealedAfterwards healed;
            link(QStringLiteral("cut"));
            const NoticeWatch notice(true);
            boxes = window.press(NavigatorButton::Post);
            noticeAfter = notice.shownAfterMs;
        }
        qInfo("the notice showed after %lld ms", noticeAfter);
        QVERIFY(noticeAfter >= 0);
        QVERIFY(noticeAfter < 2000);
        QCOMPARE(boxes, QStringList{givenUpText});
        QCOMPARE(window.cache().state(), DataState::Insert);
        QCOMPARE(window.shown("INV_WORD").trimmed(), QStringLiteral("CD"));

        QCOMPARE(window.press(NavigatorButton::Post), QStringList());
        QCOMPARE(window.cache().state(), DataState::Browse);
        QCOMPARE(tracksOf(database.rows()), (QByteArrayList{"114  01 AB", "115  02 CD"}));
        window.close();
    }

    // Only the commit's reply lost, in silence or met by a reset: the
    // change landed, and the clerk is told so, not that it failed. It is
    // looked up by the row the table gave back, which a trigger of the
    // customer's (padding the month) made differ from the row typed, in a
    // table without a unique index, with the row's INV_USE and INV_NOE
    // null: an insert, an edit and a delete each stored once.
    void lostCommit_data()
    {
        QTest::addColumn<QString>("lost");
        QTest::addColumn<bool>("padded");
        QTest::addColumn<QString>("action");
        const auto row = [](const char *lost, bool padded, const char *action) {
            QTest::addRow("%s, %s, %s", lost, padded ? "padding trigger" : "shipped table", action)
                << QString::fromLatin1(lost) << padded << QString::fromLatin1(action);
        };
        row("drop-reply", false, "insert");
        for (const char *action : {"insert", "edit", "delete"})
            row("drop-reply", true, action);
        row("reset-reply", false, "insert");
        row("reset-reply", true, "edit");
    }

    void lostCommit()
    {
        QFETCH(QString, lost);
        QFETCH(bool, padded);
        QFETCH(QString, action);
        TRACK_DATABASE(database, server(), databaseOfTheCase());
        LostCommitCase change(database, padded, action);
        TrackWindowDriver &window = *change.window;

        QStringList shown;
        {
            const HealedAfterwards healed;
            link(lost, commitRequestBytes);
            const NoticeWatch notice(true);
            shown = window.press(action == QLatin1String("delete") ? NavigatorButton::Delete : NavigatorButton::Post);
        }
        if (action == QLatin1String("delete"))
            shown.removeFirst();
        QCOMPARE(shown, QStringList{savedText});
        change.verifySavedOnce();
    }

    // A lost commit given up twice, the wait and then what follows it
    // (with its reply lost, the reconnect of the look-up, the link cut
    // whole in between; with its request lost, the wait for the link lost
    // to carry it no more, as that request can still reach the server once
    // the link is back): whether the row was saved is not known, and the
    // row stays. Once the link is back, the same row saved again is looked
    // up first: it landed (the request lost was sent again meanwhile), so
    // the clerk is told it was saved, with no duplicate warning and nothing
    // sent again, and the table holds it once.
    void anUnknownSaveIsSettledWhenTheServerAnswersAgain_data()
    {
        QTest::addColumn<QString>("lost");
        QTest::addColumn<bool>("padded");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("cutWhole");
        QTest::newRow("its reply, insert") << "drop-reply" << false << "insert" << true;
        QTest::newRow("its request, insert") << "drop-request" << false << "insert" << true;
        QTest::newRow("its request, insert, the link not cut whole") << "drop-request" << false << "insert" << false;
        QTest::newRow("its request, padding trigger, edit") << "drop-request" << true << "edit" << false;
    }
    void anUnknownSaveIsSettledWhenTheServerAnswersAgain()
    {
        QFETCH(QString, lost);
        QFETCH(bool, padded);
        QFETCH(QString, action);
        QFETCH(bool, cutWhole);
        TRACK_DATABASE(database, server(), databaseOfTheCase());
        LostCommitCase change(database, padded, action);
        TrackWindowDriver &window = *change.window;

        QStringList shown;
        int notices = 0;
        {
            const HealedAfterwards healed;
            link(lost, commitRequestBytes);
            const NoticeWatch notice(true, true, [cutWhole](int number) {
                if (number == 1 && cutWhole)
                    link(QStringLiteral("cut"));
            });
            shown = window.press(NavigatorButton::Post);
            notices = notice.noticesShown;
        }
        QCOMPARE(notices, 2);
        QCOMPARE(shown, QStringList{unknownText});
        QCOMPARE(window.cache().state(), action == QLatin1String("insert") ? DataState::Insert : DataState::Edit);

        QCOMPARE(window.press(NavigatorButton::Post), QStringList{savedText});
        change.verifySavedOnce();
    }

private:
    static TestServer server() { return TestServer::fromDirectory(qEnvironmentVariable("SERVER_DIR")); }
};

QTEST_MAIN(LinkCutTest)
#include "tst_link_cut.moc"
