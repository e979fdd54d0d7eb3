// What the clerk sees when the server fails under an open invoice track
// window: the server stopped, the connection ended by an administrator, the
// table dropped, the write rights taken away.
// Each time the server's own text is shown, the row typed stays on screen for
// correction, the window stays usable and closes, and the table holds exactly
// the rows the window reported saved.

#include "OwnServer.h"
#include "TrackWindowDriver.h"

#include "module/ShowForm.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "support/ModalDriver.h"
#include "support/TrackDatabase.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace dravik;
using namespace dravik::testing;

namespace {

using Rows = QList<QByteArrayList>;

const QByteArray seedRow =
    "insert into INV_WORD (YY, MM, INV_WORD, USE_KEY, INV_USE, INV_NOE) values ('114', '01', 'AB', '01', 'USE', 'NOE')";

// What the user does before saving, and how the save is asked for.
enum class Action { Insert, EditTrack, EditCarried, Delete };

struct Typed {
    const char *column;
    const char *text;
};

Typed typedFor(Action action)
{
    switch (action) {
    case Action::Insert:
        return {"INV_WORD", "CD"};
    case Action::EditTrack:
        return {"INV_WORD", "XY"};
    case Action::EditCarried:
        return {"INV_USE", "CHANGED"};
    case Action::Delete:
        break;
    }
    return {"INV_WORD", "AB"};
}

void prepare(TrackWindowDriver &window, Action action)
{
    const Typed typed = typedFor(action);
    if (action == Action::Insert) {
        window.cache().append();
        window.type("YY", QStringLiteral("115"));
        window.type("MM", QStringLiteral("02"));
    }
    if (action != Action::Delete)
        window.type(typed.column, QString::fromLatin1(typed.text));
}

// Saves or deletes as the user does: the navigator's Post, or its Delete
// answered OK. The error boxes it brought up (not the question).
QStringList save(TrackWindowDriver &window, Action action)
{
    QStringList boxes = window.press(action == Action::Delete ? NavigatorButton::Delete : NavigatorButton::Post);
    boxes.removeAll(QStringLiteral("Delete record?"));
    return boxes;
}

// After a failed save: the row typed is still there as typed, in the state
// the user left it in; a refused delete has its row back.
void verifyKept(TrackWindowDriver &window, Action action, int recordsBefore)
{
    const Typed typed = typedFor(action);
    const DataState expected = action == Action::Insert ? DataState::Insert
        : action == Action::Delete                      ? DataState::Browse
                                                        : DataState::Edit;
    QCOMPARE(window.cache().state(), expected);
    QCOMPARE(window.shown(typed.column).trimmed(), QString::fromLatin1(typed.text));
    QCOMPARE(window.cache().recordCount(), recordsBefore + (action == Action::Insert ? 1 : 0));
    QCOMPARE(window.cache().changeCount(), 0);
}

void addActions()
{
    QTest::addColumn<Action>("action");
    QTest::newRow("a new row (the duplicate check is the first statement)") << Action::Insert;
    QTest::newRow("a changed track (the duplicate check is the first statement)") << Action::EditTrack;
    QTest::newRow("a changed carried column (the write-back is the first statement)") << Action::EditCarried;
    QTest::newRow("a delete") << Action::Delete;
}

QString randomPassword()
{
    QString password;
    for (int letter = 0; letter < 16; ++letter)
        password += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return password;
}

} // namespace

Q_DECLARE_METATYPE(Action)

class ServerFaultsTest : public QObject {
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

    void serverStoppedUnderAnOpenWindow_data() { addActions(); }
    void serverStoppedUnderAnOpenWindow()
    {
        QFETCH(Action, action);
        TRACK_DATABASE(database, m_own->server(), QStringLiteral("stopped"));
        database.run(seedRow);
        const Rows before = database.rows();
        {
            TrackWindowDriver window;
            prepare(window, action);
            const int records = window.cache().recordCount() - (action == Action::Insert ? 1 : 0);
            const qint64 stopping = m_own->stop();

            QElapsedTimer clock;
            clock.start();
            const QStringList boxes = save(window, action);
            qInfo("server stopped in %lld ms; the failed save reported after %lld ms: %s", stopping, clock.elapsed(),
                  qPrintable(boxes.value(0)));
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(isServerGoneText(boxes.first()), qPrintable(boxes.first()));
            verifyKept(window, action, records);

            // Still usable: another try is reported again, Cancel gives the
            // row up, and the window closes.
            if (action != Action::Delete) {
                QCOMPARE(save(window, action).size(), 1);
                QCOMPARE(window.press(NavigatorButton::Cancel), QStringList());
                QCOMPARE(window.cache().state(), DataState::Browse);
                QCOMPARE(window.form().bsSkinStatusPanel1->caption(), QStringLiteral("資料檢視模式"));
            }
            clock.restart();
            window.close();
            qInfo("the window closed %lld ms after the server had gone", clock.elapsed());
        }
        qInfo("server back after %lld ms", m_own->resume());
        database.detach();
        QCOMPARE(database.rows(), before);

        // ShowForm after the server is back: a new window saves again.
        QStringList boxes;
        whenModal<TFormDravik>([&boxes](TFormDravik *shown) {
            TClientDataSet *cache = shown->CDS_Dravik;
            cache->append();
            for (const auto &[column, text] :
                 {std::pair{"YY", "116"}, std::pair{"MM", "03"}, std::pair{"INV_WORD", "EF"}})
                cache->setFieldText(cache->findField(QLatin1String(column)), QLatin1String(text));
            const ModalWatch watch;
            shown->bsSkinDBNavigator1->button(NavigatorButton::Post)->click();
            boxes = watch.texts;
            shown->close();
        });
        QCOMPARE(showForm(), 0);
        QCOMPARE(boxes, QStringList());
        QCOMPARE(database.rows().size(), before.size() + 1);
        QCOMPARE(database.rows().last().mid(0, 3), (QByteArrayList{"116 ", "03", "EF"}));
    }

    // An administrator ends the window's connection while the clerk looks
    // at a duplicate the window refused: its statements are prepared, and
    // the close of the duplicate check's cursor waits to go along with the
    // next request. The next save finds the connection lost before anything
    // of it was committed, logs in again and saves, without a word.
    void connectionEndedByAnAdministrator_data() { addActions(); }
    void connectionEndedByAnAdministrator()
    {
        QFETCH(Action, action);
        TRACK_DATABASE(database, QStringLiteral("ended"));
        database.run(seedRow);
        TrackWindowDriver window;
        const auto typeNewRow = [&window] {
            window.cache().append();
            window.type("YY", QStringLiteral("116"));
            window.type("MM", QStringLiteral("03"));
            window.type("INV_WORD", QStringLiteral("EF"));
        };
        typeNewRow();
        QCOMPARE(window.press(NavigatorButton::Post), QStringList());
        typeNewRow();
        QCOMPARE(window.press(NavigatorButton::Post), QStringList{QStringLiteral("資料重複輸入")});
        window.cache().cancel();
        window.cache().first();
        const Rows before = database.rows();
        prepare(window, action);
        const int records = window.cache().recordCount() - (action == Action::Insert ? 1 : 0);

        database.run("delete from mon$attachments where mon$attachment_id <> current_connection");

        QCOMPARE(save(window, action), QStringList());
        QCOMPARE(window.cache().state(), DataState::Browse);
        QCOMPARE(window.cache().changeCount(), 0);
        QCOMPARE(window.cache().recordCount(),
                 records + (action == Action::Insert ? 1 : 0) - (action == Action::Delete ? 1 : 0));
        window.close();
        const Rows after = database.rows();
        QCOMPARE(after.size(), before.size() + (action == Action::Insert ? 1 : 0) - (action == Action::Delete ? 1 : 0));
        QVERIFY(after != before);
    }

    void tableDroppedBetweenOpenAndSave_data() { addActions(); }
    void tableDroppedBetweenOpenAndSave()
    {
        QFETCH(Action, action);
        TRACK_DATABASE(database, QStringLiteral("dropped"));
        database.run(seedRow);
        {
            TrackWindowDriver window;
            const int records = window.cache().recordCount();
            prepare(window, action);
            database.run("drop table INV_WORD");

            const QStringList boxes = save(window, action);
            qInfo("shown: %s", qPrintable(boxes.value(0).replace(QLatin1Char('\n'), QLatin1String(" / "))));
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes.first().contains(QLatin1String("Table unknown\nINV_WORD")), qPrintable(boxes.first()));
            verifyKept(window, action, records);
            window.close();
        }
        // A new window cannot read the table: it says so and ShowForm gives 0.
        const ModalWatch boxes;
        QCOMPARE(showForm(), 0);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QLatin1String("Table unknown")), qPrintable(boxes.texts.first()));
    }

    void writeRightsRevokedSelectKept_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("insert") << Action::Insert << "no permission for INSERT access to TABLE INV_WORD";
        QTest::newRow("update") << Action::EditCarried << "no permission for UPDATE access to TABLE INV_WORD";
        QTest::newRow("update of the track, checked first")
            << Action::EditTrack << "no permission for UPDATE access to TABLE INV_WORD";
        QTest::newRow("delete") << Action::Delete << "no permission for DELETE access to TABLE INV_WORD";
    }
    void writeRightsRevokedSelectKept()
    {
        QFETCH(Action, action);
        QFETCH(QString, message);
        TRACK_DATABASE(database, m_own->server(), QStringLiteral("rights"));
        database.run(seedRow);
        const QByteArray password = randomPassword().toLatin1();
        database.run("create or alter user CLERK password '" + password + "'");
        database.run("grant select, insert, update, delete on INV_WORD to CLERK");
        database.connectWindowsAs("CLERK", password);
        const Rows before = database.rows();

        // The rights go before the clerk's window opens: the server settles
        // an attachment's rights on a table when it first uses it, and a
        // revoke reaches only attachments made after it.
        database.run("revoke insert, update, delete on INV_WORD from CLERK");
        TrackWindowDriver window;
        const int records = window.cache().recordCount();
        prepare(window, action);
        const QStringList boxes = save(window, action);
        qInfo("shown: %s", qPrintable(boxes.value(0)));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(message), qPrintable(boxes.first()));
        verifyKept(window, action, records);
        QCOMPARE(database.rows(), before);
        window.close();
    }

private:
    // The texts the client library gives when the server went away under a
    // connection.
    static bool isServerGoneText(const QString &text)
    {
        return text.contains(QLatin1String("Error writing data to the connection")) ||
            text.contains(QLatin1String("Error reading data from the connection")) ||
            text.contains(QLatin1String("connection shutdown"));
    }

    std::unique_ptr<OwnServer> m_own;
};

QTEST_MAIN(ServerFaultsTest)
#include "tst_server_faults.moc"
