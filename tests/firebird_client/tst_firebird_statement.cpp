// Statements on the test server: values travel as the exact bytes given and
// read back as the exact bytes stored, parameters are data, rows affected,
// preparing once and executing many times in whichever transaction is
// given, and the server's messages.

#include "support/TestDatabase.h"

#include <QTest>

using namespace dravik;
using namespace dravik::testing;

// Qt Test carries column values from addColumn to QFETCH by their metatype, so the type is
// declared as one before it is used there.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class FirebirdStatementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        try {
            m_database = std::make_unique<TestDatabase>();
            // The tests share this connection, but each opens its own transactions on it, so what
            // one leaves uncommitted does not reach the next.
            m_attachment = m_database->attach();
            // Keys 1, 2, 2: statements that touch none, one or two rows.
            m_keys = m_database->createTable("K integer, V varchar(10)");
            // The first element names the pair type, which lets the others be plain braces. Keys
            // are passed as text and the server converts them to integers. The tests below count
            // on exactly these three rows, so those that change this table must not commit.
            for (const auto &[key, value] : {std::pair{"1", "one"}, {"2", "two"}, {"2", "deux"}})
                m_database->run("insert into " + m_keys + " values (?, ?)", {QByteArray(key), QByteArray(value)});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
    }

    // Lets go of the connection while m_database still exists.
    void cleanupTestCase() { m_attachment.reset(); }

    // A value inserted as a parameter reads back as exactly these bytes.
    void valueRoundTrip_data()
    {
        // What is stored and what is read are separate columns, because the column type may change
        // the text: CHAR pads it and NUMERIC writes out its scale.
        QTest::addColumn<QByteArray>("columnType");
        QTest::addColumn<std::optional<QByteArray>>("stored");
        QTest::addColumn<std::optional<QByteArray>>("read");

        // Even for an empty string the optional holds a value, which stands for empty text; the
        // optional without a value below stands for SQL null.
        const auto bytes = [](const char *text) { return std::optional<QByteArray>(QByteArray(text)); };
        const std::optional<QByteArray> null;

        QTest::newRow("a quote is data") << QByteArray("varchar(20)") << bytes("O'Brien") << bytes("O'Brien");
        QTest::newRow("statement text is data")
            << QByteArray("varchar(30)") << bytes("x'); delete from T; --") << bytes("x'); delete from T; --");
        QTest::newRow("null") << QByteArray("varchar(10)") << null << null;
        // The counterpart of the row above: a zero-length value must come back as a value, not as
        // null.
        QTest::newRow("empty text is not null") << QByteArray("varchar(10)") << bytes("") << bytes("");
        // Character set NONE counts bytes, so four bytes in a ten-byte column are followed by six
        // blanks, and the bytes themselves are not converted.
        QTest::newRow("Big5 bytes in CHAR(10) of character set NONE")
            << QByteArray("char(10) character set none") << bytes("\xB5\x6F\xB2\xBC")
            << bytes("\xB5\x6F\xB2\xBC      ");
        QTest::newRow("Big5 bytes in VARCHAR of character set NONE")
            << QByteArray("varchar(10) character set none") << bytes("\xA6\x72\xAD\x79") << bytes("\xA6\x72\xAD\x79");
        QTest::newRow("CHAR padded as read") << QByteArray("char(2)") << bytes("A") << bytes("A ");
        QTest::newRow("CHAR keeps leading blanks") << QByteArray("char(4)") << bytes(" A") << bytes(" A  ");
        QTest::newRow("VARCHAR keeps trailing blanks") << QByteArray("varchar(5)") << bytes("A  ") << bytes("A  ");
        QTest::newRow("full CHAR") << QByteArray("char(2)") << bytes("AB") << bytes("AB");
        QTest::newRow("integer as text") << QByteArray("integer") << bytes("-42") << bytes("-42");
        // This is 2^63 - 1. Passing through a double would round it to 9223372036854775808, so the
        // row shows that the digits survive.
        QTest::newRow("largest bigint") << QByteArray("bigint") << bytes("9223372036854775807")
                                        << bytes("9223372036854775807");
        // With a scale of 2 the column holds 1.5 as 150 hundredths, which reads back as 1.50.
        QTest::newRow("numeric keeps its scale") << QByteArray("numeric(10,2)") << bytes("1.5") << bytes("1.50");
        QTest::newRow("date") << QByteArray("date") << bytes("2024-02-29") << bytes("2024-02-29");
        QTest::newRow("null integer") << QByteArray("integer") << null << null;
        // A blob column holds a reference to its contents; value() must give the contents, line
        // break included.
        QTest::newRow("text blob") << QByteArray("blob sub_type text") << bytes("a longer text\nof two lines")
                                   << bytes("a longer text\nof two lines");
    }

    void valueRoundTrip()
    {
        QFETCH(QByteArray, columnType);
        QFETCH(std::optional<QByteArray>, stored);
        QFETCH(std::optional<QByteArray>, read);

        // Each row gets a table of its own with the column type under test. It is created before
        // the transaction starts, so the transaction can see it.
        const QByteArray table = m_database->createTable("V " + columnType);
        Transaction transaction(*m_attachment, {});
        Statement(*m_attachment, transaction, "insert into " + table + " (V) values (?)")
            .execute(transaction, {stored});
        // Runs in the same transaction as the insert, which is why it sees the uncommitted row.
        Statement select(*m_attachment, transaction, "select V from " + table);
        select.execute(transaction);
        QVERIFY(select.fetch());
        // Null is compared on its own first, so that it cannot pass for a text that shown()
        // happens to write the same way.
        QCOMPARE(select.value(0).has_value(), read.has_value());
        QCOMPARE(shown(select.value(0)), shown(read));
        QVERIFY(!select.fetch());
    }

    // A value compared through a parameter matches the same bytes and
    // nothing else, whatever quotes or statement text it holds.
    void parametersAreData_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QList<QByteArrayList>>("rows");
        QTest::newRow("a stored value") << QByteArray("one") << QList<QByteArrayList>{{"1"}};
        // Within the column's 10 characters: a longer parameter fails.
        QTest::newRow("an always-true condition") << QByteArray("'or'1'='1") << QList<QByteArrayList>{};
        QTest::newRow("a quote alone") << QByteArray("'") << QList<QByteArrayList>{};
    }

    // Had the value 'or'1'='1 been put between quotes in the statement text, the condition would
    // read V = ''or'1'='1' and give all three keys. As a parameter it is compared with V as nine
    // characters and matches no row.
    void parametersAreData()
    {
        QFETCH(QByteArray, value);
        QFETCH(QList<QByteArrayList>, rows);
        Transaction transaction(*m_attachment, {});
        QCOMPARE(rowsOf(*m_attachment, transaction, "select K from " + m_keys + " where V = ?", {value}), rows);
    }

    // Comparing V with null is true for no row, so with two nulls only the second half counts and
    // finds the one row with K = 1. A default QByteArray is empty text, not null: no V is empty
    // and the second half is false, so the count is 0.
    void nullParameterMatchesWhereNullIsAsked()
    {
        Transaction transaction(*m_attachment, {});
        const QByteArray sql = "select count(*) from " + m_keys + " where V = ? or (? is null and K = 1)";
        QCOMPARE(rowsOf(*m_attachment, transaction, sql, {std::nullopt, std::nullopt}), QList<QByteArrayList>{{"1"}});
        QCOMPARE(rowsOf(*m_attachment, transaction, sql, {QByteArray(), QByteArray()}), QList<QByteArrayList>{{"0"}});
    }

    void rowsAffected_data()
    {
        QTest::addColumn<QByteArray>("sql"); // %1: the table
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<qint64>("rows");

        const QByteArray update = "update %1 set V = 'new' where K = ?";
        const QByteArray remove = "delete from %1 where K = ?";
        // Copies the rows with the given key back into the same table, so key 2 inserts two rows
        // and key 0 none.
        const QByteArray copy = "insert into %1 select K, V from %1 where K = ?";
        QTest::newRow("update of none") << update << QByteArray("0") << qint64(0);
        QTest::newRow("update of one") << update << QByteArray("1") << qint64(1);
        QTest::newRow("update of two") << update << QByteArray("2") << qint64(2);
        QTest::newRow("delete of none") << remove << QByteArray("0") << qint64(0);
        QTest::newRow("delete of one") << remove << QByteArray("1") << qint64(1);
        QTest::newRow("delete of two") << remove << QByteArray("2") << qint64(2);
        QTest::newRow("insert of one") << QByteArray("insert into %1 (K) values (?)") << QByteArray("7") << qint64(1);
        QTest::newRow("insert of none") << copy << QByteArray("0") << qint64(0);
        QTest::newRow("insert of two") << copy << QByteArray("2") << qint64(2);
        // Two rows match, yet the count is 0, because it tells of rows changed, not of rows found.
        QTest::newRow("a query changes none")
            << QByteArray("select * from %1 where K = ?") << QByteArray("2") << qint64(0);
    }

    void rowsAffected()
    {
        QFETCH(QByteArray, sql);
        QFETCH(QByteArray, key);
        QFETCH(qint64, rows);

        // Rolled back when it dies, so every case meets keys 1, 2, 2.
        Transaction transaction(*m_attachment, {});
        // replace() changes the byte array it is called on, so it works on a copy. It fills in
        // every %1, and the copying insert has two.
        Statement statement(*m_attachment, transaction, QByteArray(sql).replace("%1", m_keys));
        statement.execute(transaction, {key});
        QCOMPARE(statement.rowsAffected(), rows);
    }

    // One prepared statement serves several executions with different values, first an insert and
    // then a query.
    void preparedOnceExecutedMany()
    {
        const QByteArray table = m_database->createTable("V varchar(10)");
        Transaction transaction(*m_attachment, {});
        Statement insert(*m_attachment, transaction, "insert into " + table + " values (?)");
        for (const char *value : {"a", "b", "b"}) {
            insert.execute(transaction, {QByteArray(value)});
            // The count belongs to the latest execution and does not add up: the third insert
            // reports 1, not 3.
            QCOMPARE(insert.rowsAffected(), qint64(1));
        }

        Statement select(*m_attachment, transaction, "select V from " + table + " where V = ?");
        // Executes the query and reads it to its end, so each call returns exactly the rows of its
        // own value.
        const auto rows = [&](const char *value) {
            select.execute(transaction, {QByteArray(value)});
            QByteArrayList values;
            while (select.fetch())
                values << shown(select.value(0));
            return values;
        };
        QCOMPARE(rows("a"), QByteArrayList{"a"});
        QCOMPARE(rows("b"), (QByteArrayList{"b", "b"}));
        // Rows left unread are abandoned by the next execution.
        select.execute(transaction, {QByteArray("b")});
        QVERIFY(select.fetch());
        // The second b was still unread. If the old cursor lived on, it would turn up here or the
        // execution would fail.
        QCOMPARE(rows("a"), QByteArrayList{"a"});
        QCOMPARE(rows("c"), QByteArrayList{});
    }

    // Each execution runs in the transaction it names, also once the one the
    // statement was prepared in has ended; a cursor closed in time leaves
    // the statement ready for the next transaction.
    void executesInTheTransactionGiven()
    {
        const QByteArray table = m_database->createTable("V varchar(10)");
        // Both statements are prepared in this transaction, which then ends before either is
        // executed.
        Transaction preparing(*m_attachment, {});
        Statement insert(*m_attachment, preparing, "insert into " + table + " values (?)");
        Statement count(*m_attachment, preparing, "select count(*) from " + table);
        preparing.commit();

        // Two transactions are open on one connection at the same time, and the single insert
        // statement is executed in both by turns.
        Transaction kept(*m_attachment, {});
        Transaction undone(*m_attachment, {});
        insert.execute(kept, {QByteArray("kept")});
        insert.execute(undone, {QByteArray("undone")});
        insert.execute(undone, {QByteArray("undone")});
        // Fetches one row and leaves the cursor open, so the caller has to close it before it ends
        // the transaction or counts in another.
        const auto counted = [&](Transaction &transaction) {
            count.execute(transaction);
            return count.fetch() ? shown(count.value(0)) : QByteArray("(no row)");
        };
        QCOMPARE(counted(undone), QByteArray("2"));
        // The cursor belongs to this transaction, so it is closed before the rollback.
        count.closeCursor();
        undone.rollback();
        // Each transaction sees its own uncommitted rows but not the other's: two were counted in
        // undone, one here.
        QCOMPARE(counted(kept), QByteArray("1"));
        count.closeCursor();
        kept.commit();
        QCOMPARE(m_database->rows("select V from " + table), QList<QByteArrayList>{{"kept"}});
    }

    // fetch() answers false, without failing, before the first execution, after the last row and
    // when asked again after that. value() is the strict one: it throws when there is no current
    // row.
    void fetchEndsAfterTheLastRow()
    {
        Transaction transaction(*m_attachment, {});
        Statement select(*m_attachment, transaction, "select K from " + m_keys + " where K = 1");
        QVERIFY(!select.fetch()); // not executed yet
        select.execute(transaction);
        QVERIFY(select.fetch());
        QCOMPARE(shown(select.value(0)), QByteArray("1"));
        QVERIFY(!select.fetch());
        QVERIFY(!select.fetch());
        QCOMPARE(failureOf([&] { select.value(0); }), QStringLiteral("No current row"));

        // Setting V to itself changes no data but still executes as an update, which has no
        // columns and no rows to fetch.
        Statement update(*m_attachment, transaction, "update " + m_keys + " set V = V where K = 1");
        update.execute(transaction);
        QCOMPARE(update.columnCount(), 0);
        QVERIFY(!update.fetch());
    }

    void columnsByName()
    {
        Transaction transaction(*m_attachment, {});
        // Covers the ways a column gets its name: an alias, the column itself, a quoted alias that
        // keeps its lower case, and a literal, which the server names CONSTANT. The names are
        // known from preparing, so they are checked before the execution.
        Statement select(*m_attachment, transaction,
                         "select K as FIRST_KEY, V, V as \"lower\", 1 from " + m_keys + " where K = 1");
        QCOMPARE(select.columnCount(), 4);
        QCOMPARE(select.columnName(0), QByteArray("FIRST_KEY"));
        QCOMPARE(select.columnName(1), QByteArray("V"));
        QCOMPARE(select.columnName(2), QByteArray("lower"));
        QCOMPARE(select.columnName(3), QByteArray("CONSTANT"));

        select.execute(transaction);
        QVERIFY(select.fetch());
        QCOMPARE(shown(select.value(1)), QByteArray("one"));
    }

    void manyColumnsAndParameters()
    {
        // More than one description's worth of each.
        QByteArrayList markers;
        Values values;
        for (int i = 0; i < 40; ++i) {
            // A bare ? in a select list has no type the server could work out, so the cast gives
            // it one. The numbers 0 to 39 have at most two digits and fit in five characters.
            markers << "cast(? as varchar(5))";
            values << QByteArray::number(i);
        }
        Transaction transaction(*m_attachment, {});
        const QList<QByteArrayList> rows =
            rowsOf(*m_attachment, transaction, "select " + markers.join(", ") + " from rdb$database", values);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].size(), 40);
        // Each column holds its own index, so the last one reading 39 shows that the values kept
        // their places up to the end.
        QCOMPARE(rows[0][39], QByteArray("39"));
    }

    // An insert with a returning clause gives its row through fetch like a query. The null passed
    // for V comes back as null, which rowsOf writes as (null).
    void insertReturningGivesOneRow()
    {
        Transaction transaction(*m_attachment, {});
        QCOMPARE(rowsOf(*m_attachment, transaction, "insert into " + m_keys + " (K, V) values (?, ?) returning K, V",
                        {QByteArray("9"), std::nullopt}),
                 (QList<QByteArrayList>{{"9", "(null)"}}));
    }

    void failuresGiveTheirMessage_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<Values>("parameters");
        QTest::addColumn<QString>("message");

        // The text before the table name, up to and including the blank, is 14 characters long,
        // hence column 15.
        QTest::newRow("missing table") << QByteArray("select * from NO_SUCH_TABLE") << Values{}
                                       << QStringLiteral(
                                              "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNO_SUCH_TABLE\n"
                                              "At line 1, column 15");
        // The text has 11 characters and V holds 10, so it is one too long.
        QTest::newRow("value too long") << QByteArray("insert into %1 (V) values (?)")
                                        << Values{QByteArray("eleven long")}
                                        << QStringLiteral(
                                               "Dynamic SQL Error\n"
                                               "SQL error code = -303\n"
                                               "arithmetic exception, numeric overflow, or string truncation\n"
                                               "string right truncation\n"
                                               "expected length 10, actual 11");
        // An update, because the test below executes without fetching, and a query would report
        // the bad key only at its first fetch.
        QTest::newRow("text that is no number")
            << QByteArray("update %1 set V = V where K = ?") << Values{QByteArray("abc")}
            << QStringLiteral("Dynamic SQL Error\nSQL error code = -303\nconversion error from string \"abc\"");
        QTest::newRow("too few parameters") << QByteArray("select * from %1 where K = ?") << Values{}
                                            << QStringLiteral("Wrong number of parameters: 0 given, 1 expected");
    }

    void failuresGiveTheirMessage()
    {
        QFETCH(QByteArray, sql);
        QFETCH(Values, parameters);
        QFETCH(QString, message);

        Transaction transaction(*m_attachment, {});
        // Preparing and executing both happen inside the lambda: the missing table already fails
        // in the constructor, while the other rows fail in execute.
        QCOMPARE(failureOf([&] {
                     Statement statement(*m_attachment, transaction, QByteArray(sql).replace("%1", m_keys));
                     statement.execute(transaction, parameters);
                 }),
                 message);
    }

    // A failed execution or fetch leaves the statement ready for the next
    // execution.
    void executesAgainAfterAFailure()
    {
        Transaction transaction(*m_attachment, {});
        Statement update(*m_attachment, transaction, "update " + m_keys + " set V = V where K = ?");
        const QString conversion =
            QStringLiteral("Dynamic SQL Error\nSQL error code = -303\nconversion error from string \"abc\"");
        // The failure undoes only this statement's work; the transaction stays usable, and the
        // next execution runs in it.
        QCOMPARE(failureOf([&] { update.execute(transaction, {QByteArray("abc")}); }), conversion);
        update.execute(transaction, {QByteArray("1")});
        QCOMPARE(update.rowsAffected(), qint64(1));

        // A query meets the bad value only when it reads rows.
        Statement select(*m_attachment, transaction, "select V from " + m_keys + " where K = ?");
        select.execute(transaction, {QByteArray("abc")});
        QCOMPARE(failureOf([&] { select.fetch(); }), conversion);
        // The failed fetch left a cursor behind, and executing again must get past it without an
        // explicit closeCursor().
        select.execute(transaction, {QByteArray("1")});
        QVERIFY(select.fetch());
        QCOMPARE(shown(select.value(0)), QByteArray("one"));
    }

private:
    std::unique_ptr<TestDatabase> m_database;
    // Declared after m_database, so it is destroyed first even if cleanupTestCase did not run.
    std::unique_ptr<Attachment> m_attachment;
    // Name of the table that holds the three shared rows; it is put into the statement text, since
    // a table name cannot be a parameter.
    QByteArray m_keys;
};

QTEST_GUILESS_MAIN(FirebirdStatementTest)
#include "tst_firebird_statement.moc"
