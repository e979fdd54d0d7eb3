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
    // correction. Only its reply lost: the row landed, and the clerk is told
    // so, not that it failed.
    void lostCommit_data()
    {
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("landed");
        QTest::newRow("its request") << "drop-request" << QStringList{givenUpText} << false;
        QTest::newRow("its reply") << "drop-reply"
                                   << QStringList{QStringLiteral(
                                          "The connection to the server was lost; the row was saved.")}
                                   << true;
    }

    void lostCommit()
    {
        QFETCH(QString, lost);
        QFETCH(QStringList, boxes);
        QFETCH(bool, landed);
        // A database of its own: the server still holds the attachment of
        // the other case, whose end of the link never reached it.
        TRACK_DATABASE(database, server(), QStringLiteral("commit-") + lost);
        database.run(seedRow);
        // Its own requests are done before the link is armed.
        const QByteArrayList before = tracksOf(database.rows());
        database.detach();
        TrackWindowDriver window;
        window.cache().append();
        window.type("YY", QStringLiteral("115"));
        window.type("MM", QStringLiteral("02"));
        window.type("INV_WORD", QStringLiteral("CD"));

        QStringList shown;
        {
            const HealedAfterwards healed;
            link(lost, commitRequestBytes);
            const NoticeWatch notice(true);
            shown = window.press(NavigatorButton::Post);
        }
        QCOMPARE(shown, boxes);
        QCOMPARE(window.cache().changeCount(), 0);
        const QByteArrayList after = tracksOf(database.rows());
        if (landed) {
            QCOMPARE(window.cache().state(), DataState::Browse);
            QCOMPARE(after, before + QByteArrayList{"115  02 CD"});
        } else {
            QCOMPARE(window.cache().state(), DataState::Insert);
            QCOMPARE(window.shown("INV_WORD").trimmed(), QStringLiteral("CD"));
            QCOMPARE(after, before);
        }
        window.close();
    }

private:
    static TestServer server() { return TestServer::fromDirectory(qEnvironmentVariable("SERVER_DIR")); }
};

QTEST_MAIN(LinkCutTest)
#include "tst_link_cut.moc"
