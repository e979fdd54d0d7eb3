// Transactions on the test server: what becomes visible to another
// connection and when, what active() says, isolation, read-only, and a lock
// conflict without waiting.

#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QTest>

using namespace dravik;
using namespace dravik::testing;

namespace {

// How a test ends a transaction that inserted a row.
enum class Ending { Destroyed, RolledBack, Committed, CommittedRetaining };

} // namespace

// Test data columns hold their values by meta type, so the row functions below can stream these
// enums and QFETCH can read them back. The macro specialises a global template and therefore has
// to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(TransactionOptions::Isolation)

class FirebirdTransactionTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests. An exception from the set-up becomes a test
    // failure here, and after a failed initTestCase() Qt Test runs no test function, so m_database
    // is not used while null.
    void initTestCase()
    {
        try {
            m_database = std::make_unique<TestDatabase>();
            m_table = m_database->createTable("K integer, V varchar(10)");
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
    }

    // Qt Test calls this before each test and each data row, so every count below starts from an
    // empty table.
    void init() { m_database->run("delete from " + m_table); }

    void changesAreSeenOnlyOnceCommitted_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("visible");
        QTest::newRow("destroyed without commit") << Ending::Destroyed << false;
        QTest::newRow("rolled back") << Ending::RolledBack << false;
        QTest::newRow("committed") << Ending::Committed << true;
        QTest::newRow("committed retaining") << Ending::CommittedRetaining << true;
    }

    void changesAreSeenOnlyOnceCommitted()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, visible);
        const QByteArray count = "select count(*) from " + m_table;

        // The change is made on a connection of its own, while m_database->rows() looks from
        // another one. Counting on this attachment inside the transaction would show its own
        // uncommitted row.
        auto attachment = m_database->attach();
        {
            // The inner block ends the transaction's life before the last count. The "destroyed"
            // row depends on it: outside a block the destructor would run after that check.
            Transaction transaction(*attachment, {});
            Statement(*attachment, transaction, "insert into " + m_table + " values (1, 'x')").execute(transaction);
            // The other connection never sees a change still in progress.
            QCOMPARE(m_database->rows(count), QList<QByteArrayList>{{"0"}});
            switch (ending) {
            case Ending::Destroyed:
                break;
            case Ending::RolledBack:
                transaction.rollback();
                break;
            case Ending::Committed:
                transaction.commit();
                break;
            case Ending::CommittedRetaining:
                transaction.commitRetaining();
                // The row is visible although the transaction is still active. Leaving the block
                // then destroys that active transaction, and the final count shows that the
                // retained commit survives it.
                QCOMPARE(m_database->rows(count), QList<QByteArrayList>{{"1"}});
                break;
            }
        }
        QCOMPARE(m_database->rows(count), QList<QByteArrayList>{{visible ? "1" : "0"}});
    }

    void severalChangesCommitTogether()
    {
        auto attachment = m_database->attach();
        Transaction transaction(*attachment, {});
        // Prepared once and executed three times with new values, which are passed as text even
        // for the integer column K.
        Statement insert(*attachment, transaction, "insert into " + m_table + " values (?, ?)");
        insert.execute(transaction, {QByteArray("1"), QByteArray("a")});
        insert.execute(transaction, {QByteArray("2"), QByteArray("b")});
        insert.execute(transaction, {QByteArray("3"), QByteArray("c")});
        // The delete sees the transaction's own uncommitted rows: of 1, 2 and 3 it removes 3. The
        // other connection counts 0 before the commit and finds 1 and 2 after it.
        Statement(*attachment, transaction, "delete from " + m_table + " where K = 3").execute(transaction);
        QCOMPARE(m_database->rows("select count(*) from " + m_table), QList<QByteArrayList>{{"0"}});
        transaction.commit();
        // The extra parentheses around the expected list keep the commas between its braces from
        // splitting the macro's arguments.
        QCOMPARE(m_database->rows("select K, V from " + m_table + " order by K"),
                 (QList<QByteArrayList>{{"1", "a"}, {"2", "b"}}));
    }

    void activeUntilEnded_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Runs parallel to steps: entry i is what active() must return after step i, so both lists
        // need the same length.
        QTest::addColumn<QList<bool>>("activeAfter");
        QTest::newRow("commit") << QStringList{"commit"} << QList<bool>{false};
        QTest::newRow("roll back") << QStringList{"rollback"} << QList<bool>{false};
        QTest::newRow("commit retaining, then commit")
            << QStringList{"commitRetaining", "commitRetaining", "commit"} << QList<bool>{true, true, false};
        QTest::newRow("commit retaining, then roll back")
            << QStringList{"commitRetaining", "rollback"} << QList<bool>{true, false};
    }

    void activeUntilEnded()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, activeAfter);

        auto attachment = m_database->attach();
        Transaction transaction(*attachment, {});
        QVERIFY(transaction.active());
        // The same transaction goes through all steps. A step name other than the two compared
        // here rolls back, so a misspelt name in the data would do that too.
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (steps[i] == "commit")
                transaction.commit();
            else if (steps[i] == "commitRetaining")
                transaction.commitRetaining();
            else
                transaction.rollback();
            QCOMPARE(transaction.active(), activeAfter[i]);
        }
    }

    void commitRetainingKeepsCursorsOpen()
    {
        auto attachment = m_database->attach();
        Transaction transaction(*attachment, {});
        // 10,000 rows: more than the client library fetches ahead in one go.
        Statement select(*attachment, transaction,
                         "with recursive N (I) as (select 1 from rdb$database union all"
                         " select I + 1 from N where I < 100) select A.I from N A cross join N B");
        // N counts from 1 to 100, and its cross join with itself gives 100 x 100 = 10,000 rows.
        select.execute(transaction);
        QVERIFY(select.fetch());
        transaction.commitRetaining();
        // One row was fetched before the commit, so the count starts at 1 and the loop has to
        // deliver the other 9,999 through the same cursor.
        int fetched = 1;
        while (select.fetch())
            ++fetched;
        QCOMPARE(fetched, 10000);
    }

    void anEndedTransactionCannotCommit()
    {
        auto attachment = m_database->attach();
        Transaction transaction(*attachment, {});
        transaction.commit();
        // The first commit ended the transaction, so the second has to fail with the server's own
        // message, and the failure must leave active() false.
        QCOMPARE(failureOf([&] { transaction.commit(); }),
                 QStringLiteral("invalid transaction handle (expecting explicit transaction start)"));
        QVERIFY(!transaction.active());
    }

    // A reader started before another connection commits a row: read
    // committed sees the row at its next statement, a snapshot does not.
    void isolation_data()
    {
        QTest::addColumn<TransactionOptions::Isolation>("isolation");
        QTest::addColumn<QByteArray>("seen");
        QTest::newRow("read committed") << TransactionOptions::Isolation::ReadCommitted << QByteArray("1");
        QTest::newRow("snapshot") << TransactionOptions::Isolation::Snapshot << QByteArray("0");
    }

    void isolation()
    {
        QFETCH(TransactionOptions::Isolation, isolation);
        QFETCH(QByteArray, seen);

        auto reader = m_database->attach();
        TransactionOptions options;
        options.isolation = isolation;
        Transaction reading(*reader, options);
        const QByteArray count = "select count(*) from " + m_table;
        // Gives the starting point of 0. Both counts must run in this one transaction, since a new
        // one would see the committed row under either isolation.
        QCOMPARE(rowsOf(*reader, reading, count), QList<QByteArrayList>{{"0"}});

        m_database->run("insert into " + m_table + " values (1, 'x')");
        QCOMPARE(rowsOf(*reader, reading, count), QList<QByteArrayList>{{seen}});
    }

    void readOnlyRefusesChanges()
    {
        auto attachment = m_database->attach();
        TransactionOptions options;
        options.readOnly = true;
        Transaction transaction(*attachment, options);
        // Preparing the insert is outside the checked call: it has to succeed even in a read-only
        // transaction, and the refusal is expected from execute().
        Statement insert(*attachment, transaction, "insert into " + m_table + " values (1, 'x')");
        QCOMPARE(failureOf([&] { insert.execute(transaction); }),
                 QStringLiteral("attempted update during read-only transaction"));
        // Runs in the same transaction, which therefore has to stay usable after the refused
        // insert.
        QCOMPARE(rowsOf(*attachment, transaction, "select count(*) from " + m_table), QList<QByteArrayList>{{"0"}});
    }

    // Another connection holds an uncommitted change of the row; without
    // waiting on locks, changing it too fails at once (with waiting it would
    // block this test until the other side ends).
    void lockConflictWithoutWaitingFailsAtOnce()
    {
        // The row has to be committed first, or the two connections below would find nothing to
        // update and no conflict would arise.
        m_database->run("insert into " + m_table + " values (1, 'x')");
        auto holder = m_database->attach();
        // Stays open to the end of the test, which keeps the row's change uncommitted while the
        // other side tries its own.
        Transaction holding(*holder, {});
        Statement(*holder, holding, "update " + m_table + " set V = 'held' where K = 1").execute(holding);

        auto other = m_database->attach();
        TransactionOptions options;
        options.waitOnLocks = false;
        Transaction transaction(*other, options);
        Statement update(*other, transaction, "update " + m_table + " set V = 'mine' where K = 1");
        const QString failure = failureOf([&] { update.execute(transaction); });
        // The transaction number differs from run to run, so the message is matched by a pattern,
        // anchored at both ends so that its three lines are the whole text.
        const QRegularExpression conflict(QStringLiteral("^deadlock\n"
                                                         "update conflicts with concurrent update\n"
                                                         "concurrent transaction number is \\d+$"));
        QVERIFY2(conflict.match(failure).hasMatch(), qPrintable(failure));
    }

private:
    // Created in initTestCase() rather than with the test object, so that a failure to set up is
    // reported as a test result.
    std::unique_ptr<TestDatabase> m_database;
    QByteArray m_table;
};

QTEST_GUILESS_MAIN(FirebirdTransactionTest)
#include "tst_firebird_transaction.moc"
