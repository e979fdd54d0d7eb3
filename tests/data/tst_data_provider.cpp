// The source query, the lookup query, the provider and the connection's
// transactions on the test server: what a send writes reaches the table at
// once, a row changed or deleted by someone else since it was read is never
// written, a send is all or nothing, and only an explicitly started,
// unfinished transaction defers a send's commit. Lookups and sends keep
// their statements prepared, a lookup reads what others committed since the
// last one, and the connection announces every wait on the server. Every
// case runs on CHAR columns, as legacy tables have them, and on VARCHAR
// columns.

#include "support/TestDatabase.h"

#include "data/TDataSetProvider.h"
#include "data/TSQLConnection.h"
#include "data/TSQLDataSet.h"
#include "data/TSQLQuery.h"

#include <QTest>

using namespace dravik;
using namespace dravik::testing;

namespace {

using Rows = QList<QByteArrayList>;

enum class ColumnType { Char, Varchar };

const QList<std::pair<QByteArray, int>> trackColumns{{"YY", 4},      {"MM", 2},       {"INV_WORD", 2},
                                                     {"USE_KEY", 2}, {"INV_USE", 10}, {"INV_NOE", 10}};

QByteArray typeName(ColumnType type) { return type == ColumnType::Char ? "char" : "varchar"; }

QByteArray trackTableColumns(ColumnType type)
{
    QByteArrayList columns;
    for (const auto &[name, size] : trackColumns)
        columns << name + ' ' + typeName(type) + '(' + QByteArray::number(size) + ')';
    return columns.join(", ");
}

// A row written as its shown() values, "(null)" for a null.
RowValues valuesOf(const QByteArrayList &row)
{
    RowValues values;
    for (const QByteArray &value : row)
        values << (value == "(null)" ? FieldValue() : FieldValue(value));
    return values;
}

// `rows` as the table gives them back: CHAR values padded to their size.
Rows asStored(Rows rows, ColumnType type)
{
    if (type == ColumnType::Varchar)
        return rows;
    for (QByteArrayList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (row[column] != "(null)")
                row[column] = row[column].leftJustified(trackColumns[column].second, ' ');
        }
    }
    return rows;
}

// Every row of `table`, each as its shown() values.
Rows shownRows(const TableData &table)
{
    Rows rows;
    for (int index = 0; index < table.rows.size(); ++index) {
        QByteArrayList row;
        for (const FieldValue &value : table.rows.values(index))
            row << shown(value);
        rows << row;
    }
    return rows;
}

// A change the cache would log, made against the rows as fetched.
struct Edit {
    RowChange::Kind kind;
    int row = -1;            // the fetched row (in the query's order) a modification or deletion is of
    QByteArrayList inserted; // an insertion's values
    QList<std::pair<QByteArray, QByteArray>> set; // a modification's columns and new values
};

Edit inserted(const QByteArrayList &row) { return {RowChange::Kind::Inserted, -1, row, {}}; }

Edit modified(int row, const QList<std::pair<QByteArray, QByteArray>> &set)
{
    return {RowChange::Kind::Modified, row, {}, set};
}

Edit deleted(int row) { return {RowChange::Kind::Deleted, row, {}, {}}; }

QList<RowChange> changesFor(const QList<Edit> &edits, const TableData &fetched)
{
    QList<RowChange> changes;
    for (const Edit &edit : edits) {
        RowChange change{edit.kind, {}, {}};
        if (edit.kind == RowChange::Kind::Inserted) {
            change.current = valuesOf(edit.inserted);
        } else {
            change.original = fetched.rows.values(edit.row);
            if (edit.kind == RowChange::Kind::Modified) {
                change.current = change.original;
                for (const auto &[column, value] : edit.set)
                    change.current[fetched.columnNames.indexOf(column)] = valuesOf({value}).front();
            }
        }
        changes << change;
    }
    return changes;
}

// The window's connection, source query and provider on a table of the
// test's own, wired as the window wires them.
class Components {
public:
    explicit Components(const QByteArray &table, bool commitRetain = false)
    {
        connection->params() = connectionParams(commitRetain);
        connection->open();
        dataSet->setSQLConnection(connection);
        dataSet->setCommandText({QStringLiteral("select * from %1").arg(QString::fromUtf8(table)),
                                 QStringLiteral("order by YY,MM,USE_KEY")});
        provider->setDataSet(dataSet);
    }

    // What `sql` gives when the connection asks the server about itself, in
    // a read of its own (whose transaction is the current one).
    Rows asking(const QByteArray &sql, const RowValues &parameters = {}) const
    {
        return shownRows(connection->readAll(sql, parameters));
    }

    // Transactions the connection has open on the server, apart from the
    // read asking.
    int openTransactions() const
    {
        return asking("select count(*) from mon$transactions"
                      " where mon$attachment_id = current_connection and mon$transaction_id <> current_transaction")
            .front()
            .front()
            .toInt();
    }

    // Each transaction the connection has open on the server, apart from the
    // read asking, as "read only" or "read write" and its isolation.
    QList<QByteArrayList> transactionKinds() const
    {
        return asking("select trim(iif(mon$read_only = 1, 'read only', 'read write')),"
                      " trim(decode(mon$isolation_mode, 0, 'consistency', 1, 'snapshot', 2, 'read committed',"
                      " 3, 'read committed'))"
                      " from mon$transactions"
                      " where mon$attachment_id = current_connection and mon$transaction_id <> current_transaction");
    }

    // The server's numbers of the statements the connection has prepared
    // whose text starts with `start`; a statement prepared again gets a new
    // one.
    QByteArrayList preparedStatements(const QByteArray &start) const
    {
        QByteArrayList ids;
        for (const QByteArrayList &row : asking("select mon$statement_id from mon$statements"
                                                " where mon$attachment_id = current_connection"
                                                " and mon$sql_text starting with ?",
                                                {start}))
            ids << row.front();
        return ids;
    }

    QObject owner;
    TSQLConnection *connection = new TSQLConnection(&owner);
    TSQLDataSet *dataSet = new TSQLDataSet(&owner);
    TDataSetProvider *provider = new TDataSetProvider(&owner);
};

} // namespace

Q_DECLARE_METATYPE(ColumnType)
Q_DECLARE_METATYPE(Edit)

class DataProviderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        try {
            m_database = std::make_unique<TestDatabase>();
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
    }

    // What a send writes is in the table at once, seen by another connection.
    void changesReachTheTable_data()
    {
        QTest::addColumn<ColumnType>("type");
        QTest::addColumn<Rows>("before");
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<Rows>("after");

        const QByteArray nul = "(null)";
        const QByteArrayList full{"2024", "01", "AB", "01", "0000000001", "0000000050"};
        const QByteArrayList windowRow{"2024", "01", "AB", nul, nul, nul};
        for (const ColumnType type : {ColumnType::Char, ColumnType::Varchar}) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", name, typeName(type).constData()) << type;
            };
            row("insert of the window's three values") << Rows{} << QList<Edit>{inserted(windowRow)} << Rows{windowRow};
            row("insert of every column") << Rows{} << QList<Edit>{inserted(full)} << Rows{full};
            row("insert of a row without values") << Rows{} << QList<Edit>{inserted({nul, nul, nul, nul, nul, nul})}
                                                  << Rows{{nul, nul, nul, nul, nul, nul}};
            row("update of a row read with nulls") << Rows{windowRow} << QList<Edit>{modified(0, {{"INV_WORD", "CD"}})}
                                                   << Rows{{"2024", "01", "CD", nul, nul, nul}};
            row("update keeps the carried columns") << Rows{full} << QList<Edit>{modified(0, {{"YY", "2025"}})}
                                                    << Rows{{"2025", "01", "AB", "01", "0000000001", "0000000050"}};
            row("update to null") << Rows{full} << QList<Edit>{modified(0, {{"USE_KEY", nul}})}
                                  << Rows{{"2024", "01", "AB", nul, "0000000001", "0000000050"}};
            row("update of short values (padded as read in CHAR)")
                << Rows{{"24", "1", "A", "1", "7", nul}} << QList<Edit>{modified(0, {{"INV_WORD", "B"}})}
                << Rows{{"24", "1", "B", "1", "7", nul}};
            row("update of a value with leading blanks")
                << Rows{{" 24", " 1", "A", nul, nul, nul}} << QList<Edit>{modified(0, {{"INV_WORD", "B"}})}
                << Rows{{" 24", " 1", "B", nul, nul, nul}};
            row("delete of one of two rows") << Rows{full, windowRow} << QList<Edit>{deleted(1)} << Rows{windowRow};
            row("delete of a row read with nulls") << Rows{windowRow} << QList<Edit>{deleted(0)} << Rows{};
            row("a quote inserted is data") << Rows{} << QList<Edit>{inserted({"2024", "'", "O'", nul, "x'); --", nul})}
                                            << Rows{{"2024", "'", "O'", nul, "x'); --", nul}};
            row("a quote as read is data")
                << Rows{{"2024", "'", "O'", nul, nul, nul}} << QList<Edit>{modified(0, {{"YY", "2025"}})}
                << Rows{{"2025", "'", "O'", nul, nul, nul}};
            row("Big5 bytes in INV_USE survive an update of YY")
                << Rows{{"2024", "01", "AB", nul, "\xB5\x6F\xB2\xBC\xA6\x72", nul}}
                << QList<Edit>{modified(0, {{"YY", "2025"}})}
                << Rows{{"2025", "01", "AB", nul, "\xB5\x6F\xB2\xBC\xA6\x72", nul}};
            row("several changes in one send")
                << Rows{full, windowRow}
                << QList<Edit>{inserted({"2023", "12", "ZZ", nul, nul, nul}), modified(0, {{"MM", "02"}}), deleted(1)}
                << Rows{{"2023", "12", "ZZ", nul, nul, nul}, {"2024", "02", "AB", nul, nul, nul}};
        }
    }

    void changesReachTheTable()
    {
        QFETCH(ColumnType, type);
        QFETCH(Rows, before);
        QFETCH(QList<Edit>, edits);
        QFETCH(Rows, after);

        const QByteArray table = trackTable(type, before);
        Components components(table);
        const TableData fetched = components.provider->fetch();
        const QList<RowChange> changes = changesFor(edits, fetched);
        const QList<RowValues> stored = components.provider->applyUpdates(changes, fetched.columnNames);

        QVERIFY(!components.connection->inTransaction());
        QCOMPARE(m_database->rows(readBack(table)), asStored(after, type));
        // Each insert and update gives back its row as the table holds it.
        Rows inserts;
        for (const RowChange &change : changes) {
            if (change.kind == RowChange::Kind::Deleted)
                continue;
            QByteArrayList values;
            for (const FieldValue &value : change.current)
                values << shown(value);
            inserts << values;
        }
        Rows given;
        for (const RowValues &row : stored) {
            QByteArrayList values;
            for (const FieldValue &value : row)
                values << shown(value);
            given << values;
        }
        QCOMPARE(given, asStored(inserts, type));
    }

    // A row someone else changed or deleted since it was read is not found,
    // and nothing of the send is written; two rows alike are never written.
    void aRowNotAsReadIsNotWritten_data()
    {
        QTest::addColumn<ColumnType>("type");
        QTest::addColumn<Rows>("before");
        QTest::addColumn<QByteArray>("meanwhile"); // run by another connection after the read; %1: the table
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<Rows>("after");

        const QByteArray nul = "(null)";
        const QByteArrayList row{"2024", "01", "AB", nul, nul, nul};
        const QByteArrayList other{"2024", "01", "XY", nul, nul, nul};
        const QString notFound = QStringLiteral("Record not found or changed by another user");
        const QString several = QStringLiteral("Update affected more than 1 record.");
        for (const ColumnType type : {ColumnType::Char, ColumnType::Varchar}) {
            const auto add = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", name, typeName(type).constData()) << type;
            };
            add("changed by another connection, then updated")
                << Rows{row} << QByteArray("update %1 set INV_WORD = 'XY'")
                << QList<Edit>{modified(0, {{"YY", "2025"}})} << notFound << Rows{other};
            add("changed by another connection, then deleted")
                << Rows{row} << QByteArray("update %1 set INV_WORD = 'XY'") << QList<Edit>{deleted(0)} << notFound
                << Rows{other};
            add("deleted by another connection, then updated")
                << Rows{row} << QByteArray("delete from %1") << QList<Edit>{modified(0, {{"YY", "2025"}})} << notFound
                << Rows{};
            add("deleted by another connection, then deleted")
                << Rows{row} << QByteArray("delete from %1") << QList<Edit>{deleted(0)} << notFound << Rows{};
            add("a column read as null given a value meanwhile")
                << Rows{row} << QByteArray("update %1 set INV_NOE = '0000000099'")
                << QList<Edit>{modified(0, {{"YY", "2025"}})} << notFound
                << Rows{{"2024", "01", "AB", nul, nul, "0000000099"}};
            add("a column read as null made empty meanwhile")
                << Rows{row} << QByteArray("update %1 set USE_KEY = ''") << QList<Edit>{deleted(0)} << notFound
                << Rows{{"2024", "01", "AB", "", nul, nul}};
            add("two identical rows, one updated")
                << Rows{row, row} << QByteArray() << QList<Edit>{modified(0, {{"YY", "2025"}})} << several
                << Rows{row, row};
            add("two identical rows, one deleted")
                << Rows{row, row} << QByteArray() << QList<Edit>{deleted(1)} << several << Rows{row, row};
            add("the second change fails: the first is undone")
                << Rows{row} << QByteArray("delete from %1")
                << QList<Edit>{inserted({"2023", "12", "ZZ", nul, nul, nul}), modified(0, {{"YY", "2025"}})} << notFound
                << Rows{};
            add("the first change fails: the second is not sent")
                << Rows{row, other} << QByteArray("update %1 set YY = '2000' where INV_WORD = 'AB'")
                << QList<Edit>{deleted(0), deleted(1)} << notFound << Rows{{"2000", "01", "AB", nul, nul, nul}, other};
            add("a modified row with the values read sends nothing")
                << Rows{row} << QByteArray("delete from %1") << QList<Edit>{modified(0, {{"YY", "2024"}})}
                << QStringLiteral("(no error)") << Rows{};
        }
    }

    void aRowNotAsReadIsNotWritten()
    {
        QFETCH(ColumnType, type);
        QFETCH(Rows, before);
        QFETCH(QByteArray, meanwhile);
        QFETCH(QList<Edit>, edits);
        QFETCH(QString, failure);
        QFETCH(Rows, after);

        const QByteArray table = trackTable(type, before);
        Components components(table);
        const TableData fetched = components.provider->fetch();
        if (!meanwhile.isEmpty())
            m_database->run(QString::fromUtf8(meanwhile).arg(QString::fromUtf8(table)).toUtf8());

        const QList<RowChange> changes = changesFor(edits, fetched);
        QCOMPARE(failureOf([&] { components.provider->applyUpdates(changes, fetched.columnNames); }), failure);
        QVERIFY(!components.connection->inTransaction());
        QCOMPARE(components.openTransactions(), 0);
        QCOMPARE(m_database->rows(readBack(table)), asStored(after, type));
    }

    // A send within a transaction the window started leaves committing it to
    // the window; how that transaction ends decides what the table keeps.
    // A commit ends it, also a retaining commit.
    void anExplicitTransactionDecidesWhatIsKept_data()
    {
        QTest::addColumn<bool>("commitRetain");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("kept");

        QTest::newRow("commit") << false << "commit" << true;
        QTest::newRow("retaining commit") << true << "commit" << true;
        QTest::newRow("rollback") << false << "rollback" << false;
        QTest::newRow("closing the connection") << false << "close" << false;
        QTest::newRow("destroying the components") << false << "destroy" << false;
    }

    void anExplicitTransactionDecidesWhatIsKept()
    {
        QFETCH(bool, commitRetain);
        QFETCH(QString, ending);
        QFETCH(bool, kept);

        const QByteArray table = trackTable(ColumnType::Char, {});
        auto components = std::make_unique<Components>(table, commitRetain);
        TSQLConnection &connection = *components->connection;
        const TableData fetched = components->provider->fetch();
        connection.startTransaction();
        const QByteArrayList row{"2024", "01", "AB", "(null)", "(null)", "(null)"};
        components->provider->applyUpdates(changesFor({inserted(row)}, fetched), fetched.columnNames);

        QVERIFY(connection.inTransaction());
        QCOMPARE(m_database->rows(readBack(table)), Rows{});
        if (ending == QLatin1String("commit"))
            connection.commit();
        else if (ending == QLatin1String("rollback"))
            connection.rollback();
        else if (ending == QLatin1String("close"))
            connection.close();
        else
            components.reset();

        if (ending == QLatin1String("commit") || ending == QLatin1String("rollback")) {
            QVERIFY(!connection.inTransaction());
            QCOMPARE(components->openTransactions(), 0);
        }
        QCOMPARE(m_database->rows(readBack(table)), kept ? asStored({row}, ColumnType::Char) : Rows{});
    }

    // A failed send within the window's transaction undoes its own
    // statements only; the transaction stays the window's to end.
    void aFailedSendWithinAnExplicitTransactionUndoesOnlyItself()
    {
        const QByteArrayList row{"2024", "01", "AB", "(null)", "(null)", "(null)"};
        const QByteArrayList earlier{"2023", "01", "ZZ", "(null)", "(null)", "(null)"};
        const QByteArray table = trackTable(ColumnType::Char, {row});
        Components components(table);
        TSQLConnection &connection = *components.connection;
        const TableData fetched = components.provider->fetch();
        m_database->run("delete from " + table);

        connection.startTransaction();
        components.provider->applyUpdates(changesFor({inserted(earlier)}, fetched), fetched.columnNames);
        const QList<RowChange> failing = changesFor(
            {inserted({"2025", "01", "YY", "(null)", "(null)", "(null)"}), modified(0, {{"YY", "2026"}})}, fetched);
        QCOMPARE(failureOf([&] { components.provider->applyUpdates(failing, fetched.columnNames); }),
                 QStringLiteral("Record not found or changed by another user"));
        QVERIFY(connection.inTransaction());
        connection.commit();
        QCOMPARE(m_database->rows(readBack(table)), asStored({earlier}, ColumnType::Char));
    }

    // Reading leaves no transaction behind that a send could defer to: the
    // send after a read commits at once.
    void aReadIsNotTheActiveTransaction()
    {
        const QByteArray table = trackTable(ColumnType::Char, {});
        Components components(table);
        const TableData fetched = components.provider->fetch();
        QVERIFY(!components.connection->inTransaction());
        QCOMPARE(components.openTransactions(), 0);

        const QByteArrayList row{"2024", "01", "AB", "(null)", "(null)", "(null)"};
        components.provider->applyUpdates(changesFor({inserted(row)}, fetched), fetched.columnNames);
        QCOMPARE(m_database->rows(readBack(table)), asStored({row}, ColumnType::Char));
    }

    void oneExplicitTransactionAtATime()
    {
        Components components(trackTable(ColumnType::Char, {}));
        TSQLConnection &connection = *components.connection;
        QCOMPARE(failureOf([&] { connection.commit(); }), QStringLiteral("No transaction is active"));
        QCOMPARE(failureOf([&] { connection.rollback(); }), QStringLiteral("No transaction is active"));
        connection.startTransaction();
        QCOMPARE(failureOf([&] { connection.startTransaction(); }), QStringLiteral("A transaction is already active"));
        QVERIFY(connection.inTransaction());
    }

    // The source query gives the server's column names and every row in the
    // order its text asks for (nulls first, as the server sorts them).
    void fetchAllGivesTheQueryOrder_data()
    {
        QTest::addColumn<ColumnType>("type");
        QTest::newRow("char") << ColumnType::Char;
        QTest::newRow("varchar") << ColumnType::Varchar;
    }

    void fetchAllGivesTheQueryOrder()
    {
        QFETCH(ColumnType, type);
        const QByteArray nul = "(null)";
        const Rows sorted{{"2023", "12", "AA", "02", nul, nul},
                          {"2024", "01", "ZZ", nul, nul, nul},
                          {"2024", "01", "CD", "01", nul, nul},
                          {"2024", "01", "AB", "02", "\xB5\x6F", nul},
                          {"2024", "02", "AB", "01", nul, "1"}};
        const QByteArray table = trackTable(type, {sorted[3], sorted[4], sorted[0], sorted[2], sorted[1]});
        Components components(table);

        const TableData fetched = components.dataSet->fetchAll();
        QCOMPARE(fetched.columnNames, (QList<QByteArray>{"YY", "MM", "INV_WORD", "USE_KEY", "INV_USE", "INV_NOE"}));
        QCOMPARE(shownRows(fetched), asStored(sorted, type));
        QCOMPARE(components.dataSet->tableName(), table);
    }

    // The whole table is read as it stood when the read began: read
    // committed would miss a row another user moves to a place the read has
    // already passed. The read asks the server how its own transaction runs.
    void fetchAllReadsOneSnapshot()
    {
        Components components(trackTable(ColumnType::Char, {}));
        components.dataSet->setCommandText(
            {QStringLiteral("select mon$isolation_mode, mon$read_only from mon$transactions"),
             QStringLiteral("where mon$transaction_id = current_transaction")});
        // Isolation 1 is a snapshot ("concurrency"); a read-write one, as a
        // read-only snapshot of Firebird 3 now and then lacks a row others
        // updated meanwhile.
        const TableData fetched = components.dataSet->fetchAll();
        QCOMPARE(fetched.rows.size(), 1);
        QCOMPARE(fetched.rows.values(0), (RowValues{QByteArray("1"), QByteArray("0")}));
    }

    void fetchAllFailsWithTheServersText()
    {
        Components components("DT_NO_SUCH_TABLE");
        const QString failure = failureOf([&] { components.provider->fetch(); });
        QVERIFY2(failure.contains(QLatin1String("Table unknown")) &&
                     failure.contains(QLatin1String("DT_NO_SUCH_TABLE")),
                 qPrintable(failure));
    }

    // Names that are not plain upper-case identifiers reach their table.
    void quotedNamesReachTheirTable()
    {
        const QByteArray table = "dt_" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        m_database->define("create table \"" + table + "\" (\"yy\" varchar(4), \"Inv Word\" char(2))");
        m_database->run("insert into \"" + table + "\" values ('2024', 'AB')");
        Components components(table);
        components.dataSet->setCommandText({QStringLiteral("select * from \"%1\"").arg(QString::fromUtf8(table))});

        const TableData fetched = components.provider->fetch();
        QCOMPARE(fetched.columnNames, (QList<QByteArray>{"yy", "Inv Word"}));
        RowChange change{RowChange::Kind::Modified, fetched.rows.values(0), fetched.rows.values(0)};
        change.current[1] = QByteArray("CD");
        components.provider->applyUpdates({change, {RowChange::Kind::Inserted, {}, {QByteArray("2025"), {}}}},
                                          fetched.columnNames);
        QCOMPARE(m_database->rows("select * from \"" + table + "\" order by 1"),
                 (Rows{{"2024", "CD"}, {"2025", "(null)"}}));
    }

    // The lookup's statement is prepared once and kept by its text for as
    // long as the connection stays, and it reads in one standing read-only,
    // read-committed transaction that sees what others committed since the
    // last lookup and never counts as the connection's explicit transaction.
    void aLookupKeepsItsStatementAndSeesNewRows()
    {
        const QByteArrayList row{"2024", "01", "AB", "(null)", "(null)", "(null)"};
        const QByteArray table = trackTable(ColumnType::Varchar, {row});
        Components components(table);
        auto *query = new TSQLQuery(&components.owner);
        query->setSQLConnection(components.connection);
        const QByteArray lookup = "select YY from " + table + " where MM = ? and INV_WORD = ?";
        const auto found = [&](const char *track) {
            query->setSQL(lookup);
            query->open({QByteArray("01"), QByteArray(track)});
            return shown(query->fieldValue("YY"));
        };

        QCOMPARE(found("AB"), QByteArray("2024"));
        const QByteArrayList prepared = components.preparedStatements(lookup);
        QCOMPARE(prepared.size(), 1);
        QCOMPARE(found("CD"), QByteArray("(null)"));
        m_database->run("insert into " + table + " (YY, MM, INV_WORD) values ('2025', '01', 'CD')");
        QCOMPARE(found("CD"), QByteArray("2025"));
        QCOMPARE(components.preparedStatements(lookup), prepared);
        QCOMPARE(components.transactionKinds(), (QList<QByteArrayList>{{"read only", "read committed"}}));
        QVERIFY(!components.connection->inTransaction());

        // A send after a lookup commits at once, in a transaction of its own.
        const TableData fetched = components.provider->fetch();
        const QByteArrayList added{"2026", "02", "EF", "(null)", "(null)", "(null)"};
        components.provider->applyUpdates(changesFor({inserted(added)}, fetched), fetched.columnNames);
        QCOMPARE(m_database->rows("select YY from " + table + " where INV_WORD = 'EF'"), Rows{{"2026"}});
        QCOMPARE(components.transactionKinds(), (QList<QByteArrayList>{{"read only", "read committed"}}));

        // Another text is a statement of its own; the lookup's stays
        // prepared for when its text comes back.
        query->setSQL("select MM from " + table);
        query->open({});
        QVERIFY(!query->eof());
        QCOMPARE(found("AB"), QByteArray("2024"));
        QCOMPARE(components.preparedStatements(lookup), prepared);
    }

    // A lookup's columns are found by their names as the query gives them
    // (an alias where it has one), ignoring case.
    void aLookupFindsItsColumnsByName_data()
    {
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QByteArray>("value"); // "(unknown)": no such column

        QTest::newRow("a plain name") << QByteArray("MM") << QByteArray("01");
        QTest::newRow("a plain name in another case") << QByteArray("inv_word") << QByteArray("AB");
        QTest::newRow("an alias") << QByteArray("first_key") << QByteArray("2024");
        QTest::newRow("a quoted alias in another case") << QByteArray("LOWER") << QByteArray("AB");
        QTest::newRow("a column not selected") << QByteArray("USE_KEY") << QByteArray("(unknown)");
    }

    void aLookupFindsItsColumnsByName()
    {
        QFETCH(QByteArray, column);
        QFETCH(QByteArray, value);
        const QByteArray table = trackTable(ColumnType::Varchar, {{"2024", "01", "AB", "(null)", "(null)", "(null)"}});
        Components components(table);
        TSQLQuery query(nullptr);
        query.setSQLConnection(components.connection);
        query.setSQL("select YY as FIRST_KEY, MM, INV_WORD, INV_WORD as \"lower\" from " + table);
        query.open({});

        if (value == "(unknown)")
            QCOMPARE(failureOf([&] { query.fieldValue(column); }),
                     QStringLiteral("Field '%1' not found").arg(QString::fromLatin1(column)));
        else
            QCOMPARE(shown(query.fieldValue(column)), value);
    }

    // The standing read transaction holds back neither the oldest active
    // transaction nor the oldest snapshot, up to which the server may
    // collect old row versions: the server starts a read-only,
    // read-committed transaction as committed.
    void theStandingReadHoldsNothingBack()
    {
        const QByteArray table = trackTable(ColumnType::Varchar, {});
        Components components(table);
        auto *query = new TSQLQuery(&components.owner);
        query->setSQLConnection(components.connection);
        query->setSQL("select YY from " + table);
        query->open({});
        const qint64 standing = components
                                    .asking("select mon$transaction_id from mon$transactions"
                                            " where mon$attachment_id = current_connection"
                                            " and mon$transaction_id <> current_transaction")
                                    .front()
                                    .front()
                                    .toLongLong();

        // Test programs sharing the database may hold an older transaction
        // for a moment; the marks move past the standing one once they end.
        const auto heldBack = [&] {
            m_database->run("insert into " + table + " (YY) values ('2024')");
            const QByteArrayList oldest =
                m_database->rows("select mon$oldest_active, mon$oldest_snapshot from mon$database").front();
            return oldest[0].toLongLong() <= standing || oldest[1].toLongLong() <= standing;
        };
        int rounds = 0;
        while (heldBack() && ++rounds < 100)
            QTest::qWait(50);
        QVERIFY2(rounds < 100, "the oldest active transaction or snapshot stays at the standing read");
        query->open({});
        QVERIFY(!query->eof());
    }

    // Statements and the read transaction go with the attachment; after the
    // connection opens again, lookups and sends prepare afresh.
    void statementsGoWithTheConnection()
    {
        const QByteArray table = trackTable(ColumnType::Char, {});
        Components components(table);
        auto *query = new TSQLQuery(&components.owner);
        query->setSQLConnection(components.connection);
        query->setSQL("select YY from " + table + " where INV_WORD = ?");
        TableData fetched = components.provider->fetch();
        for (const char *track : {"AB", "CD"}) {
            query->open({QByteArray(track)});
            QVERIFY(query->eof());
            components.provider->applyUpdates(
                changesFor({inserted({"2024", "01", track, "(null)", "(null)", "(null)"})}, fetched),
                fetched.columnNames);
            components.connection->close();
            QVERIFY(!query->active());
            components.connection->open();
        }
        query->open({QByteArray("CD")});
        QCOMPARE(shown(query->fieldValue("YY")), QByteArray("2024"));
        QCOMPARE(m_database->rows("select INV_WORD from " + table + " order by 1"), (Rows{{"AB"}, {"CD"}}));
    }

    // A send prepares each statement text once, also across the window's
    // own transactions, and keeps a bounded number of them.
    void sendsKeepTheirStatementsPrepared()
    {
        const QByteArray nul = "(null)";
        const QByteArray table = trackTable(ColumnType::Varchar, {{"2024", "01", "AB", nul, nul, nul}});
        Components components(table);
        TSQLConnection &connection = *components.connection;
        const auto send = [&](const QList<Edit> &edits) {
            const TableData fetched = components.provider->fetch();
            components.provider->applyUpdates(changesFor(edits, fetched), fetched.columnNames);
        };

        // Prepared within an explicit transaction, run again after it ended.
        connection.startTransaction();
        send({inserted({"2023", "01", "CD", nul, nul, nul})});
        connection.commit();
        send({inserted({"2023", "02", "EF", nul, nul, nul})});
        QCOMPARE(m_database->rows("select count(*) from " + table), Rows{{"3"}});
        QCOMPARE(components.preparedStatements("insert into " + table).size(), 1);

        // Updates of ever other columns: each its own text. Row 2 (in the
        // query's order) is the one read as 2024.
        const QList<QByteArray> columns{"USE_KEY", "INV_USE", "INV_NOE"};
        for (int round = 1; round <= 30; ++round) {
            QList<std::pair<QByteArray, QByteArray>> set;
            for (int column = 0; column < columns.size(); ++column) {
                if (round & (1 << column))
                    set.append({columns[column], QByteArray::number(round)});
                else if (round & (8 << column))
                    set.append({columns[column], nul});
            }
            if (!set.isEmpty())
                send({modified(2, set)});
        }
        const qsizetype kept = components.preparedStatements("update " + table).size();
        QVERIFY2(kept > 1 && kept <= 16, qPrintable(QString::number(kept)));
        // The last round: 0b11110.
        QCOMPARE(m_database->rows("select USE_KEY, INV_USE, INV_NOE from " + table + " where YY = '2024'"),
                 (Rows{{"(null)", "30", "30"}}));
    }

    // The connection announces each wait on the server as it begins and as
    // it ends, once for each read, lookup and send, also when it fails; a
    // send of nothing waits on nothing.
    void everyWaitOnTheServerIsAnnounced_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QList<bool>>("announced");

        const QList<bool> once{true, false};
        QTest::newRow("read") << "read" << false << once;
        QTest::newRow("read of a table unknown") << "read" << true << once;
        QTest::newRow("lookup") << "lookup" << false << once;
        QTest::newRow("lookup of a table unknown") << "lookup" << true << once;
        QTest::newRow("send") << "send" << false << once;
        QTest::newRow("send of a row not found") << "send" << true << once;
        QTest::newRow("send within an explicit transaction") << "explicit send" << false << once;
        QTest::newRow("send of a modified row as read") << "empty send" << false << QList<bool>{};
    }

    void everyWaitOnTheServerIsAnnounced()
    {
        QFETCH(QString, operation);
        QFETCH(bool, fails);
        QFETCH(QList<bool>, announced);
        const QByteArrayList row{"2024", "01", "AB", "(null)", "(null)", "(null)"};
        const QByteArray table = trackTable(ColumnType::Varchar, {row});
        Components components(table);
        const TableData fetched = components.provider->fetch();
        if (fails)
            m_database->run("delete from " + table);
        if (operation == QLatin1String("explicit send"))
            components.connection->startTransaction();
        const QByteArray source = fails ? "select YY from DT_NO_SUCH_TABLE" : "select YY from " + table;
        TSQLQuery query(nullptr);
        query.setSQLConnection(components.connection);
        query.setSQL(source);
        QList<bool> waits;
        connect(components.connection, &ServerWaitSource::waitStarted, this, [&waits] { waits << true; });
        connect(components.connection, &ServerWaitSource::waitFinished, this, [&waits] { waits << false; });

        const QString failure = failureOf([&] {
            if (operation == QLatin1String("read"))
                components.connection->readAll(source);
            else if (operation == QLatin1String("lookup"))
                query.open({});
            else if (operation == QLatin1String("empty send"))
                components.provider->applyUpdates(changesFor({modified(0, {{"YY", "2024"}})}, fetched),
                                                  fetched.columnNames);
            else
                components.provider->applyUpdates(changesFor({modified(0, {{"YY", "2025"}})}, fetched),
                                                  fetched.columnNames);
        });

        QCOMPARE(failure != QLatin1String("(no error)"), fails);
        QCOMPARE(waits, announced);
    }

private:
    // A track table of the test's own, of `type` columns, holding `rows`.
    QByteArray trackTable(ColumnType type, const Rows &rows)
    {
        const QByteArray table = m_database->createTable(trackTableColumns(type));
        for (const QByteArrayList &row : rows)
            m_database->run("insert into " + table + " values (?, ?, ?, ?, ?, ?)", valuesOf(row));
        return table;
    }

    static QByteArray readBack(const QByteArray &table)
    {
        return "select * from " + table + " order by YY, MM, USE_KEY, INV_WORD";
    }

    std::unique_ptr<TestDatabase> m_database;
};

QTEST_GUILESS_MAIN(DataProviderTest)
#include "tst_data_provider.moc"
