// The link to the server cut under an open invoice track window, the client
// and the server each in a network namespace of the test's own (run through
// in_cut_off_namespaces.sh): the window says within two seconds that it
// waits and lets the clerk give up; once the link is back the next save
// logs in afresh and saves. A commit whose request or reply is lost is
// looked up in the table: the clerk is told the row was saved only when it
// is there.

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

    // Only the commit's request lost: the row never landed and stays for
    // correction. Only its reply lost, in silence or met by a reset: the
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
        QTest::addColumn<bool>("landed");
        const auto row = [](const char *lost, bool padded, const char *action, bool landed) {
            QTest::addRow("%s, %s, %s", lost, padded ? "padding trigger" : "shipped table", action)
                << QString::fromLatin1(lost) << padded << QString::fromLatin1(action) << landed;
        };
        row("drop-request", false, "insert", false);
        row("drop-request", true, "edit", false);
        row("drop-reply", false, "insert", true);
        for (const char *action : {"insert", "edit", "delete"})
            row("drop-reply", true, action, true);
        row("reset-reply", false, "insert", true);
        row("reset-reply", true, "edit", true);
    }

    void lostCommit()
    {
        QFETCH(QString, lost);
        QFETCH(bool, padded);
        QFETCH(QString, action);
        QFETCH(bool, landed);
        // A database of its own: the server still holds the attachment of
        // the other cases, whose end of the link never reached it.
        TRACK_DATABASE(database, server(),
                       QStringLiteral("commit-%1-%2")
                           .arg(QTest::currentDataTag())
                           .replace(QRegularExpression(QStringLiteral("[^a-z-]")), QStringLiteral("-")));
        // INV_USE and INV_NOE null: the lookup of the row stored matches
        // them as nulls.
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
        const QByteArrayList before = tracksOf(database.rows());
        database.detach();
        TrackWindowDriver window;
        QByteArrayList expected = before;
        if (action == QLatin1String("insert")) {
            window.cache().append();
            window.type("YY", QStringLiteral("115"));
            window.type("MM", QStringLiteral("2"));
            window.type("INV_WORD", QStringLiteral("CD"));
            expected << (padded ? "115  02 CD" : "115  2  CD");
        } else if (action == QLatin1String("edit")) {
            window.type("MM", QStringLiteral("3"));
            expected = {padded ? "114  03 AB" : "114  3  AB"};
        } else {
            expected.clear();
        }

        QStringList shown;
        {
            const HealedAfterwards healed;
            link(lost, commitRequestBytes);
            const NoticeWatch notice(true);
            shown = window.press(action == QLatin1String("delete") ? NavigatorButton::Delete : NavigatorButton::Post);
        }
        if (action == QLatin1String("delete"))
            shown.removeFirst();
        QCOMPARE(window.cache().changeCount(), 0);
        const QByteArrayList after = tracksOf(database.rows());
        if (landed) {
            QCOMPARE(shown, QStringList{savedText});
            QCOMPARE(window.cache().state(), DataState::Browse);
            QCOMPARE(after, expected);
            // The row kept is the one stored: its next edit finds it.
            if (action != QLatin1String("delete")) {
                window.type("INV_WORD", QStringLiteral("EF"));
                QCOMPARE(window.press(NavigatorButton::Post), QStringList());
                QCOMPARE(database.rows("select count(*) from INV_WORD where INV_WORD = 'EF'"),
                         (QList<QByteArrayList>{{"1"}}));
            }
        } else {
            QCOMPARE(shown, QStringList{givenUpText});
            QCOMPARE(after, before);
            QCOMPARE(window.cache().state(), action == QLatin1String("insert") ? DataState::Insert : DataState::Edit);
        }
        window.close();
    }

    // A lost commit answer given up twice, the wait and then the reconnect
    // of the look-up (the link cut whole in between): whether the row was
    // saved is not known, and the row stays. Once the link is back, the
    // same row saved again is looked up first: it landed, so the clerk is
    // told it was saved, with no duplicate warning and nothing sent again.
    void anUnknownSaveIsSettledWhenTheServerAnswersAgain_data()
    {
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QStringList>("boxesAgain");
        QTest::newRow("its reply") << "drop-reply" << QStringList{savedText};
    }
    void anUnknownSaveIsSettledWhenTheServerAnswersAgain()
    {
        QFETCH(QString, lost);
        QFETCH(QStringList, boxesAgain);
        TRACK_DATABASE(database, server(), QStringLiteral("unknown-") + lost);
        database.run(seedRow);
        const QByteArrayList before = tracksOf(database.rows());
        database.detach();
        TrackWindowDriver window;
        window.cache().append();
        window.type("YY", QStringLiteral("115"));
        window.type("MM", QStringLiteral("02"));
        window.type("INV_WORD", QStringLiteral("CD"));

        QStringList shown;
        int notices = 0;
        {
            const HealedAfterwards healed;
            link(lost, commitRequestBytes);
            const NoticeWatch notice(true, true, [](int number) {
                if (number == 1)
                    link(QStringLiteral("cut"));
            });
            shown = window.press(NavigatorButton::Post);
            notices = notice.noticesShown;
        }
        QCOMPARE(notices, 2);
        QCOMPARE(shown, QStringList{unknownText});
        QCOMPARE(window.cache().state(), DataState::Insert);
        QCOMPARE(window.shown("INV_WORD").trimmed(), QStringLiteral("CD"));

        QCOMPARE(window.press(NavigatorButton::Post), boxesAgain);
        QCOMPARE(window.cache().state(), DataState::Browse);
        QCOMPARE(window.cache().changeCount(), 0);
        QCOMPARE(tracksOf(database.rows()), before + QByteArrayList{"115  02 CD"});
        // The row kept is the one stored: its next edit finds it.
        window.type("INV_WORD", QStringLiteral("EF"));
        QCOMPARE(window.press(NavigatorButton::Post), QStringList());
        QCOMPARE(tracksOf(database.rows()), before + QByteArrayList{"115  02 EF"});
        window.close();
    }

private:
    static TestServer server() { return TestServer::fromDirectory(qEnvironmentVariable("SERVER_DIR")); }
};

QTEST_MAIN(LinkCutTest)
#include "tst_link_cut.moc"
