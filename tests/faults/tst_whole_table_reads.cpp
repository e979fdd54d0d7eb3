// Whole-table reads while other users write, through the client library
// alone: clerks on attachments of their own keep updating four shared rows
// (never their keys) and insert, move and delete rows of their own, as the
// window makes its calls, and read the whole table again and again, each
// read in a transaction started for it; the reads that lack a shared row are
// counted. Every shared row is committed before the first read and never
// deleted, so a read that lacks one misses a committed row.
//
// It runs for DRAVIK_READ_SECONDS seconds a form of read (off when unset:
// a miss is rare, and counting takes minutes), e.g.
//   DRAVIK_READ_SECONDS=120 ctest --test-dir build -R tst_whole_table_reads -V

#include "support/TrackDatabase.h"

#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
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
constexpr int fewestOwnRows = 5;
constexpr int mostOwnRows = 40;

QByteArray base36(int value, int digits) { return QByteArray::number(value, 36).toUpper().rightJustified(digits, '0'); }

struct ReadCount {
    std::atomic<long> reads = 0;
    std::atomic<long> misses = 0;
    std::atomic<long> missesAgain = 0; // of them: the read at once after missed it too
};

// How a whole-table read is made: its transaction and its statement.
struct ReadForm {
    TransactionOptions options;
    QByteArray sql;
};

// One clerk on an attachment of its own, as a window makes its calls: a
// random run of changes, each a read-committed transaction of its own, the
// track looked up first in a standing read-only read-committed transaction,
// and the whole table read again now and then and after every refusal.
class Clerk {
public:
    Clerk(TrackDatabase &database, int clerk, const ReadForm &form, ReadCount &count)
        : m_attachment(database.attach()), m_lookups(*m_attachment, lookupOptions()), m_form(form), m_count(count),
          m_random(static_cast<quint32>(4711 + clerk)), m_year(QByteArray::number(900 + clerk))
    {
    }

    void run(const std::atomic<bool> &stop, bool writes)
    {
        readAll();
        for (int operation = 1; !stop; ++operation) {
            if (!writes) {
                readAll();
                continue;
            }
            const int dice = m_random.bounded(100);
            if (dice < 35)
                editShared();
            else if (m_own.size() < fewestOwnRows || (dice < 65 && m_own.size() < mostOwnRows))
                insertOwn();
            else if (dice < 88)
                moveOwn();
            else
                deleteOwn();
            if (operation % 25 == 0)
                readAll();
        }
    }

private:
    static TransactionOptions lookupOptions()
    {
        TransactionOptions options;
        options.readOnly = true;
        return options;
    }

    // Reads the whole table as the window does; notes the shared rows' values.
    void readAll()
    {
        const auto sharedRead = [this] {
            Transaction transaction(*m_attachment, m_form.options);
            Statement statement(*m_attachment, transaction, m_form.sql);
            statement.execute(transaction);
            m_shared.clear();
            while (statement.fetch()) {
                if (statement.value(0) == QByteArray("800 "))
                    m_shared.insert(*statement.value(2), statement.value(5).value_or(QByteArray()));
            }
            transaction.commit();
            return m_shared.size();
        };
        ++m_count.reads;
        if (sharedRead() == sharedRows)
            return;
        ++m_count.misses;
        if (sharedRead() != sharedRows)
            ++m_count.missesAgain;
    }

    bool exists(const QByteArray &month, const QByteArray &track)
    {
        Statement statement(*m_attachment, m_lookups,
                            "select YY from INV_WORD where YY = ? and MM = ? and INV_WORD = ?");
        statement.execute(m_lookups, {m_year, month, track});
        const bool found = statement.fetch();
        statement.closeCursor();
        return found;
    }

    // Runs `sql` in a transaction of its own; true when it changed one row.
    // A refusal (another clerk got to the row first) reads the table again.
    bool change(const QByteArray &sql, const TrackDatabase::Values &parameters)
    {
        bool changed = false;
        try {
            Transaction transaction(*m_attachment, {TransactionOptions::Isolation::ReadCommitted, true, false});
            Statement statement(*m_attachment, transaction, sql);
            statement.execute(transaction, parameters);
            changed = statement.rowsAffected() == 1;
            if (changed)
                transaction.commit();
        } catch (const DravikError &) {
        }
        if (!changed)
            readAll();
        return changed;
    }

    QByteArray newKey()
    {
        const QByteArray key = base36(m_next / 1296, 2) + base36(m_next % 1296, 2);
        ++m_next;
        return key;
    }

    void editShared()
    {
        if (m_random.bounded(2))
            readAll();
        const QByteArray track = "S" + QByteArray::number(m_random.bounded(sharedRows));
        // Found by every column as read, as the window finds a row.
        change("update INV_WORD set INV_NOE = ? where YY = '800' and MM = '01' and INV_WORD = ? and INV_NOE = ?",
               {m_year + ':' + QByteArray::number(m_next++), track, m_shared.value(track)});
    }

    void insertOwn()
    {
        const QByteArray key = newKey();
        if (exists(key.left(2), key.mid(2)))
            return;
        if (change("insert into INV_WORD (YY, MM, INV_WORD, INV_USE, INV_NOE) values (?, ?, ?, 'W', 'new')",
                   {m_year, key.left(2), key.mid(2)}))
            m_own.append(key);
    }

    void moveOwn()
    {
        const qsizetype row = m_random.bounded(int(m_own.size()));
        const QByteArray key = newKey();
        if (exists(key.left(2), key.mid(2)))
            return;
        if (change("update INV_WORD set MM = ?, INV_WORD = ? where YY = ? and MM = ? and INV_WORD = ?",
                   {key.left(2), key.mid(2), m_year, m_own[row].left(2), m_own[row].mid(2)}))
            m_own[row] = key;
    }

    void deleteOwn()
    {
        const qsizetype row = m_random.bounded(int(m_own.size()));
        if (change("delete from INV_WORD where YY = ? and MM = ? and INV_WORD = ?",
                   {m_year, m_own[row].left(2), m_own[row].mid(2)}))
            m_own.removeAt(row);
    }

    std::unique_ptr<Attachment> m_attachment;
    Transaction m_lookups;
    ReadForm m_form;
    ReadCount &m_count;
    QRandomGenerator m_random;
    QByteArray m_year;
    QList<QByteArray> m_own;                // "MM" + "TRACK" of each own row
    QHash<QByteArray, QByteArray> m_shared; // INV_WORD -> INV_NOE of the shared rows last read
    int m_next = 0;
};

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
        // DRAVIK_READ_CLERKS clerks (8 unless set), and as many readers
        // that only read when DRAVIK_READERS_APART is set.
        const int clerks =
            qEnvironmentVariableIsSet("DRAVIK_READ_CLERKS") ? qEnvironmentVariableIntValue("DRAVIK_READ_CLERKS") : 8;
        const bool readersApart = qEnvironmentVariableIsSet("DRAVIK_READERS_APART");
        TRACK_DATABASE(database, QStringLiteral("whole-table-reads"));
        for (int row = 0; row < sharedRows; ++row)
            database.run(
                "insert into INV_WORD (YY, MM, INV_WORD, INV_USE, INV_NOE) values ('800', '01', ?, 'SHARED', 'init')",
                {"S" + QByteArray::number(row)});

        ReadForm form;
        form.options.isolation = TransactionOptions::Isolation(isolation);
        form.options.readOnly = readOnly;
        form.sql = sql;
        std::atomic<bool> stop = false;
        ReadCount count;
        QString failure;
        std::mutex failureLock;
        std::vector<std::thread> threads;
        for (int clerk = 1; clerk <= clerks * (readersApart ? 2 : 1); ++clerk) {
            threads.emplace_back([&, clerk] {
                try {
                    Clerk(database, clerk, form, count).run(stop, clerk <= clerks);
                } catch (const DravikError &error) {
                    const std::lock_guard lock(failureLock);
                    failure = error.message();
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        stop = true;
        for (std::thread &thread : threads)
            thread.join();

        qInfo("%ld reads, %ld lacked a committed row (%ld of them also in the read at once after)", count.reads.load(),
              count.misses.load(), count.missesAgain.load());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(count.reads > 0);
        QCOMPARE(count.misses.load(), 0L);
    }
};

QTEST_GUILESS_MAIN(WholeTableReadsTest)
#include "tst_whole_table_reads.moc"
