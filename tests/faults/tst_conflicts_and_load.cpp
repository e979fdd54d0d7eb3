// Many clerks on one table: 2, 4 and 8 processes, each with an invoice track
// window, make interleaved inserts, edits and deletes (conflict_worker), on
// rows of their own and on rows they all edit. Afterwards the table must be
// exactly what the saves the windows reported imply, every refusal must have
// been reported as a conflict with the row kept on screen, and no successful
// edit of a shared row may have been overwritten without its writer being
// told.

#include "support/TrackDatabase.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using dravik::testing::TrackDatabase;

namespace {

constexpr int sharedRows = 4;
const QString initialValue = QStringLiteral("init");

struct Operation {
    QString kind;
    QString keyBefore;
    QString before;
    QString keyAfter;
    QString after;
    QString outcome;
    QString message;
};

QList<Operation> readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<Operation> operations;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (parts.size() == 7)
            operations << Operation{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]};
    }
    return operations;
}

// The texts the window gives when another user got to the row first: the
// row no longer as read, or its lock held by a transaction that committed.
bool isConflict(const QString &message)
{
    return message == QLatin1String("Record not found or changed by another user") ||
        message.contains(QLatin1String("update conflicts with concurrent update")) ||
        message.contains(QLatin1String("lock conflict"));
}

struct Tally {
    int operations = 0;
    int saves = 0;
    int conflicts = 0;
    int lockConflicts = 0; // of them: a concurrent update held the row
    int rowsChecked = 0;
    QStringList mismatches;
};

} // namespace

class ConflictsAndLoadTest : public QObject {
    Q_OBJECT

private slots:
    void windowsInManyProcesses_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("operations"); // each
        QTest::newRow("2 processes") << 2 << 2000;
        QTest::newRow("4 processes") << 4 << 2000;
        QTest::newRow("8 processes") << 8 << 2000;
    }
    void windowsInManyProcesses()
    {
        QFETCH(int, workers);
        QFETCH(int, operations);
        TRACK_DATABASE(database, QStringLiteral("conflicts-%1").arg(workers));
        for (int row = 0; row < sharedRows; ++row)
            database.run(
                "insert into INV_WORD (YY, MM, INV_WORD, INV_USE, INV_NOE) values ('800', '01', ?, 'SHARED', ?)",
                {"S" + QByteArray::number(row), initialValue.toLatin1()});

        QTemporaryDir logs;
        const int seed = 20240 + workers;
        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int worker = 1; worker <= workers; ++worker) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::ForwardedChannels);
            process->start(QStringLiteral(CONFLICT_WORKER),
                           {database.perUserDirectory(), QString::number(worker), QString::number(operations),
                            QString::number(seed + worker),
                            logs.filePath(QStringLiteral("worker-%1.log").arg(worker))});
            processes.push_back(std::move(process));
        }
        for (auto &process : processes) {
            // Only a guard against a hang: a worker ends long before this.
            if (!process->waitForFinished(280000)) {
                for (auto &each : processes)
                    each->kill();
                QFAIL("a worker did not finish");
            }
            if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
                // The workers' logs say what led up to it.
                logs.setAutoRemove(false);
                qInfo("the workers' logs are kept in %s", qPrintable(logs.path()));
            }
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }
        const qint64 elapsed = clock.elapsed();

        Tally tally;
        QHash<QString, QSet<QString>> expected;       // INV_USE tag -> "key=INV_NOE" of each row
        QHash<QString, QList<Operation>> sharedSaves; // shared key -> its saved edits
        for (int worker = 1; worker <= workers; ++worker) {
            const QList<Operation> log = readLog(logs.filePath(QStringLiteral("worker-%1.log").arg(worker)));
            QCOMPARE(log.size(), operations);
            replay(log, QStringLiteral("W%1").arg(worker), expected[QStringLiteral("W%1").arg(worker)], sharedSaves,
                   tally);
        }
        const QHash<QString, QString> sharedFinal = followSharedEdits(sharedSaves, tally);
        for (auto row = sharedFinal.cbegin(); row != sharedFinal.cend(); ++row)
            expected[QStringLiteral("SHARED")].insert(row.key() + QLatin1Char('=') + row.value());
        compareTable(database, expected, tally);

        qInfo("%d processes x %d operations: %d saves, %d conflicts reported (%d while another update held the row), "
              "%d rows checked, %lld mismatches, %lld ms (seed %d)",
              workers, operations, tally.saves, tally.conflicts, tally.lockConflicts, tally.rowsChecked,
              static_cast<long long>(tally.mismatches.size()), elapsed, seed);
        for (const QString &mismatch :
             std::as_const(tally.mismatches).first(std::min<qsizetype>(tally.mismatches.size(), 20)))
            qWarning("mismatch: %s", qPrintable(mismatch));
        QCOMPARE(tally.mismatches.size(), 0);
        QVERIFY(tally.conflicts > 0); // the run did make the workers meet
    }

private:
    // What one worker's reported saves leave of its own rows; its shared
    // saves are collected for followSharedEdits.
    static void replay(const QList<Operation> &log, const QString &tag, QSet<QString> &own,
                       QHash<QString, QList<Operation>> &sharedSaves, Tally &tally)
    {
        QHash<QString, QString> rows; // key -> INV_NOE
        for (const Operation &operation : log) {
            ++tally.operations;
            if (operation.outcome != QLatin1String("saved")) {
                if (operation.kind != QLatin1String("shared"))
                    tally.mismatches << tag + " refused a change of its own row: " + operation.message;
                else if (!isConflict(operation.message))
                    tally.mismatches << tag + " refused a shared edit with no conflict: " + operation.message;
                if (operation.outcome != QLatin1String("refused"))
                    tally.mismatches << tag + " lost the typed row after: " + operation.message;
                ++tally.conflicts;
                if (operation.message.contains(QLatin1String("update conflicts")))
                    ++tally.lockConflicts;
                continue;
            }
            ++tally.saves;
            if (operation.kind == QLatin1String("shared")) {
                sharedSaves[operation.keyBefore] << operation;
                continue;
            }
            if (operation.kind != QLatin1String("insert"))
                rows.remove(operation.keyBefore);
            if (operation.kind != QLatin1String("delete"))
                rows.insert(operation.keyAfter, operation.after);
        }
        for (auto row = rows.cbegin(); row != rows.cend(); ++row)
            own.insert(row.key() + QLatin1Char('=') + row.value());
    }

    // Every saved edit of a shared row found the row as its window had read
    // it, so the saves of one row form a single chain from the first value:
    // each takes the value the one before it wrote. Values are unique, so
    // two saves starting from the same value mean one overwrote the other
    // unseen, and a save starting from a value no save wrote was made on a
    // row it could not have found. The row's final value ends the chain.
    static QHash<QString, QString> followSharedEdits(const QHash<QString, QList<Operation>> &sharedSaves, Tally &tally)
    {
        QHash<QString, QString> finalValues;
        for (int row = 0; row < sharedRows; ++row) {
            const QString key = QStringLiteral("800/01/S%1").arg(row);
            QHash<QString, QString> next; // value before -> value after
            for (const Operation &save : sharedSaves.value(key)) {
                if (next.contains(save.before))
                    tally.mismatches << key + ": two saves both started from " + save.before + " (a lost update)";
                next.insert(save.before, save.after);
            }
            QString value = initialValue;
            qsizetype followed = 0;
            while (next.contains(value) && followed <= next.size()) {
                value = next.value(value);
                ++followed;
            }
            if (followed != next.size())
                tally.mismatches << key +
                        QStringLiteral(": %1 saves, only %2 follow one another").arg(next.size()).arg(followed);
            finalValues.insert(key, value);
        }
        return finalValues;
    }

    static void compareTable(TrackDatabase &database, const QHash<QString, QSet<QString>> &expected, Tally &tally)
    {
        QHash<QString, QSet<QString>> stored;
        for (QByteArrayList row : database.rows("select YY, MM, INV_WORD, INV_USE, INV_NOE from INV_WORD")) {
            for (QByteArray &value : row)
                value = value.trimmed();
            ++tally.rowsChecked;
            const QString text = QString::fromLatin1(row[0] + '/' + row[1] + '/' + row[2] + '=' + row[4]);
            if (stored[QString::fromLatin1(row[3])].contains(text))
                tally.mismatches << "stored twice: " + text;
            stored[QString::fromLatin1(row[3])].insert(text);
        }
        QSet<QString> tags(expected.keyBegin(), expected.keyEnd());
        tags.unite(QSet<QString>(stored.keyBegin(), stored.keyEnd()));
        for (const QString &tag : tags) {
            const QSet<QString> want = expected.value(tag);
            const QSet<QString> have = stored.value(tag);
            const QSet<QString> unreported = have - want;
            const QSet<QString> missing = want - have;
            for (const QString &row : unreported)
                tally.mismatches << tag + " row in the table that no reported save implies: " + row;
            for (const QString &row : missing)
                tally.mismatches << tag + " reported save missing from the table: " + row;
        }
    }
};

QTEST_MAIN(ConflictsAndLoadTest)
#include "tst_conflicts_and_load.moc"
