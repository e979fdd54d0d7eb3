// Whole-table reads while other users write, through the client library
// alone: writers on attachments of their own keep updating four shared rows
// (never their keys) and insert, move and delete rows of their own, each
// change a read-committed transaction of its own, as the window makes them;
// readers read the whole table again and again, each read in a transaction
// started for it, and count the reads that lack a shared row. Every shared
// row is committed before the first read and never deleted, so a read that
// lacks one misses a committed row.
//
// It runs for DRAVIK_READ_SECONDS seconds a form of read (off when unset:
// a miss is rare, and counting takes minutes), e.g.
//   DRAVIK_READ_SECONDS=120 ctest --test-dir build -R tst_whole_table_reads -V

#include "support/TrackDatabase.h"

#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"

#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using dravik::Attachment;
using dravik::DravikError;
using dravik::Statement;
using dravik::Transaction;
using dravik::TransactionOptions;
using dravik::testing::TrackDatabase;

namespace {

constexpr int sharedRows = 4;
constexpr int writers = 6;
constexpr int readers = 2;
constexpr int fewestOwnRows = 5;
constexpr int mostOwnRows = 40;

TransactionOptions writing() { return {TransactionOptions::Isolation::ReadCommitted, true, false}; }

QByteArray base36(int value, int digits) { return QByteArray::number(value, 36).toUpper().rightJustified(digits, '0'); }

// One writer: a random run of changes, as a clerk's window sends them, until
// `stop`.
void write(TrackDatabase &database, int writer, const std::atomic<bool> &stop)
{
    const std::unique_ptr<Attachment> attachment = database.attach();
    QRandomGenerator random(static_cast<quint32>(4711 + writer));
    const QByteArray year = QByteArray::number(900 + writer);
    QList<QByteArray> own; // "MM" + "TRACK" of each own row
    int next = 0;
    const auto change = [&](const QByteArray &sql, const TrackDatabase::Values &parameters) {
        try {
            Transaction transaction(*attachment, writing());
            Statement statement(*attachment, transaction, sql);
            statement.execute(transaction, parameters);
            const bool changed = statement.rowsAffected() == 1;
            transaction.commit();
            return changed;
        } catch (const DravikError &) {
            // Another writer got to the row first; the change is undone.
            return false;
        }
    };
    while (!stop) {
        const int dice = random.bounded(100);
        if (dice < 35) {
            change("update INV_WORD set INV_NOE = ? where YY = '800' and MM = '01' and INV_WORD = ?",
                   {QByteArray::number(writer) + ':' + QByteArray::number(next++),
                    "S" + QByteArray::number(random.bounded(sharedRows))});
        } else if (own.size() < fewestOwnRows || (dice < 65 && own.size() < mostOwnRows)) {
            const QByteArray key = base36(next / 1296, 2) + base36(next % 1296, 2);
            ++next;
            if (change("insert into INV_WORD (YY, MM, INV_WORD, INV_USE, INV_NOE) values (?, ?, ?, 'W', 'new')",
                       {year, key.left(2), key.mid(2)}))
                own.append(key);
        } else if (dice < 88) {
            const qsizetype row = random.bounded(int(own.size()));
            const QByteArray key = base36(next / 1296, 2) + base36(next % 1296, 2);
            ++next;
            if (change("update INV_WORD set MM = ?, INV_WORD = ? where YY = ? and MM = ? and INV_WORD = ?",
                       {key.left(2), key.mid(2), year, own[row].left(2), own[row].mid(2)}))
                own[row] = key;
        } else {
            const qsizetype row = random.bounded(int(own.size()));
            if (change("delete from INV_WORD where YY = ? and MM = ? and INV_WORD = ?",
                       {year, own[row].left(2), own[row].mid(2)}))
                own.removeAt(row);
        }
    }
}

struct ReadCount {
    std::atomic<long> reads = 0;
    std::atomic<long> misses = 0;
    std::atomic<long> missesAgain = 0; // of them: the read at once after missed it too
    QString failure;                   // what ended a reader early, if anything did
};

// Reads the whole table in a transaction of its own; how many shared rows
// it held.
int sharedRowsRead(Attachment &attachment, const TransactionOptions &options, const QByteArray &sql)
{
    Transaction transaction(attachment, options);
    Statement statement(attachment, transaction, sql);
    statement.execute(transaction);
    int shared = 0;
    while (statement.fetch()) {
        if (statement.value(0) == QByteArray("800 "))
            ++shared;
    }
    transaction.commit();
    return shared;
}

void read(TrackDatabase &database, const TransactionOptions &options, const QByteArray &sql,
          const std::atomic<bool> &stop, ReadCount &count)
{
    try {
        const std::unique_ptr<Attachment> attachment = database.attach();
        while (!stop) {
            ++count.reads;
            if (sharedRowsRead(*attachment, options, sql) == sharedRows)
                continue;
            ++count.misses;
            if (sharedRowsRead(*attachment, options, sql) != sharedRows)
                ++count.missesAgain;
        }
    } catch (const DravikError &error) {
        count.failure = error.message();
    }
}

} // namespace

class WholeTableReadsTest : public QObject {
    Q_OBJECT

private slots:
    void noCommittedRowIsMissing_data()
    {
        QTest::addColumn<int>("isolation");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QByteArray>("sql");
        const QByteArray byIndex = "select * from INV_WORD order by YY,MM,USE_KEY";
        const QByteArray sorted = "select * from INV_WORD plan sort (INV_WORD natural) order by YY,MM,USE_KEY";
        const auto snapshot = int(TransactionOptions::Isolation::Snapshot);
        const auto readCommitted = int(TransactionOptions::Isolation::ReadCommitted);
        QTest::newRow("snapshot, read only, in the index's order") << snapshot << true << byIndex;
        QTest::newRow("snapshot, read-write, in the index's order") << snapshot << false << byIndex;
        QTest::newRow("snapshot, read only, sorted") << snapshot << true << sorted;
        QTest::newRow("read committed, read only, in the index's order") << readCommitted << true << byIndex;
        QTest::newRow("read committed, read only, sorted") << readCommitted << true << sorted;
    }
    void noCommittedRowIsMissing()
    {
        QFETCH(int, isolation);
        QFETCH(bool, readOnly);
        QFETCH(QByteArray, sql);
        const int seconds = qEnvironmentVariableIntValue("DRAVIK_READ_SECONDS");
        if (seconds <= 0)
            QSKIP("set DRAVIK_READ_SECONDS to the seconds each form of read is to run");
        TRACK_DATABASE(database, QStringLiteral("whole-table-reads"));
        for (int row = 0; row < sharedRows; ++row)
            database.run(
                "insert into INV_WORD (YY, MM, INV_WORD, INV_USE, INV_NOE) values ('800', '01', ?, 'SHARED', 'init')",
                {"S" + QByteArray::number(row)});

        TransactionOptions options;
        options.isolation = TransactionOptions::Isolation(isolation);
        options.readOnly = readOnly;
        std::atomic<bool> stop = false;
        ReadCount count;
        std::vector<std::thread> threads;
        for (int writer = 1; writer <= writers; ++writer)
            threads.emplace_back([&, writer] { write(database, writer, stop); });
        for (int reader = 0; reader < readers; ++reader)
            threads.emplace_back([&] { read(database, options, sql, stop, count); });
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        stop = true;
        for (std::thread &thread : threads)
            thread.join();

        qInfo("%ld reads, %ld lacked a committed row (%ld of them also in the read at once after)", count.reads.load(),
              count.misses.load(), count.missesAgain.load());
        QVERIFY2(count.failure.isEmpty(), qPrintable(count.failure));
        QVERIFY(count.reads > 0);
        QCOMPARE(count.misses.load(), 0L);
    }
};

QTEST_GUILESS_MAIN(WholeTableReadsTest)
#include "tst_whole_table_reads.moc"
