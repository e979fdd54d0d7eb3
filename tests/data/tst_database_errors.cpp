// What a failure the server reports tells besides its message: the server's
// error codes, the SQLSTATE and the text of the statement that failed (never
// a value it was given, never a password). A connection whose link is gone
// fails with a kind of its own, apart from a statement the server refused.

#include "TestDatabase.h"

#include <QTest>

#include <ibase.h>

using namespace dravik;
using namespace dravik::testing;

namespace {

// A refused or lost request: what it throws, as far as a test looks at it.
struct Failure {
    bool thrown = false;
    bool lost = false;
    QString message;
    qint64 code = 0;
    QList<qint64> codes;
    QByteArray sqlState;
    QByteArray statement;
};

Failure failureOfRequest(const std::function<void()> &request)
{
    Failure failure;
    try {
        request();
    } catch (const DatabaseError &error) {
        failure.thrown = true;
        failure.lost = dynamic_cast<const ConnectionLost *>(&error) != nullptr;
        failure.message = error.message();
        failure.code = error.errorCode();
        failure.codes = error.errorCodes();
        failure.sqlState = error.sqlState();
        failure.statement = error.statement();
    }
    return failure;
}

// Prepares `sql` on `attachment` and runs it with `parameters`, reading
// every row, in a transaction of its own that is then committed.
void request(Attachment &attachment, const QByteArray &sql, const RowValues &parameters)
{
    Transaction transaction(attachment, {});
    Statement statement(attachment, transaction, sql);
    statement.execute(transaction, parameters);
    while (statement.fetch()) {
    }
    transaction.commit();
}

} // namespace

Q_DECLARE_METATYPE(dravik::FieldValue)

class DatabaseErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        try {
            m_database = std::make_unique<TestDatabase>();
            m_table = m_database->createTable("YY char(4), MM varchar(2)");
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
    }

    // %1 in a statement: the test's table.
    void aRefusedStatementTellsWhatFailed_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<RowValues>("parameters");
        QTest::addColumn<QString>("message"); // a part of the server's text
        QTest::addColumn<QByteArray>("sqlState");
        QTest::addColumn<qint64>("code");     // the first code
        QTest::addColumn<qint64>("detail");   // a code among the rest

        QTest::newRow("a table unknown") << QByteArray("select * from DT_NO_SUCH_TABLE") << RowValues{}
                                         << "Table unknown\nDT_NO_SUCH_TABLE" << QByteArray("42S02")
                                         << qint64(isc_dsql_error) << qint64(isc_dsql_relation_err);
        QTest::newRow("a column unknown") << QByteArray("select NO_SUCH from %1") << RowValues{} << "Column unknown"
                                          << QByteArray("42S22") << qint64(isc_dsql_error)
                                          << qint64(isc_dsql_field_err);
        QTest::newRow("a syntax error") << QByteArray("selec YY from %1") << RowValues{} << "Token unknown"
                                        << QByteArray("42000") << qint64(isc_dsql_error)
                                        << qint64(isc_dsql_token_unk_err);
        QTest::newRow("a value too long for its column")
            << QByteArray("insert into %1 (YY, MM) values (?, ?)") << RowValues{QByteArray("20240"), QByteArray("01")}
            << "string right truncation" << QByteArray("22001") << qint64(isc_dsql_error)
            << qint64(isc_string_truncation);
        QTest::newRow("a value that is no number")
            << QByteArray("select YY from %1 where cast(MM as integer) = ?") << RowValues{QByteArray("SECRET")}
            << "conversion error" << QByteArray("22018") << qint64(isc_dsql_error) << qint64(isc_convert_error);
    }

    void aRefusedStatementTellsWhatFailed()
    {
        QFETCH(QByteArray, sql);
        QFETCH(RowValues, parameters);
        QFETCH(QString, message);
        QFETCH(QByteArray, sqlState);
        QFETCH(qint64, code);
        QFETCH(qint64, detail);
        const auto attachment = m_database->attach();
        const QByteArray statement = QByteArray(sql).replace("%1", m_table);

        const Failure failure = failureOfRequest([&] { request(*attachment, statement, parameters); });

        QVERIFY(failure.thrown);
        QVERIFY(!failure.lost);
        QVERIFY2(failure.message.contains(message), qPrintable(failure.message));
        QCOMPARE(failure.sqlState, sqlState);
        QCOMPARE(failure.code, code);
        QCOMPARE(failure.codes.value(0), code);
        QVERIFY2(failure.codes.contains(detail), qPrintable(failure.message));
        // The statement as prepared: the values stay out of it (the
        // server's own text may quote one).
        QCOMPARE(failure.statement, statement);
        for (const FieldValue &value : parameters)
            QVERIFY(!failure.statement.contains(*value));
    }

    // An administrator ends the connection (deletes it from the monitoring
    // tables): whatever is asked of the server next fails as a lost link,
    // with the server's text, also on a statement whose cursor was closed
    // last (the client sends that close along with the next request).
    void aKilledConnectionIsLost_data()
    {
        QTest::addColumn<QByteArray>("before"); // run before the connection ends; empty: nothing
        QTest::addColumn<QByteArray>("after");  // %1: the test's table

        const QByteArray query = "select YY from %1 where MM = ?";
        QTest::newRow("a statement prepared afresh") << QByteArray() << query;
        QTest::newRow("a query whose cursor closed last") << query << query;
        QTest::newRow("an insert run before") << QByteArray("insert into %1 (YY, MM) values ('2024', ?)")
                                              << QByteArray("insert into %1 (YY, MM) values ('2024', ?)");
    }

    void aKilledConnectionIsLost()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const auto attachment = m_database->attach();
        Transaction transaction(*attachment, {});
        const FieldValue id =
            rowsOf(*attachment, transaction, "select current_connection from rdb$database").front().front();
        std::unique_ptr<Statement> statement;
        if (!before.isEmpty()) {
            statement = std::make_unique<Statement>(*attachment, transaction, QByteArray(before).replace("%1", m_table));
            statement->execute(transaction, {QByteArray("01")});
            while (statement->fetch()) {
            }
        }

        m_database->run("delete from mon$attachments where mon$attachment_id = ?", {id});
        const Failure failure = failureOfRequest([&] {
            if (!statement)
                statement = std::make_unique<Statement>(*attachment, transaction, QByteArray(after).replace("%1", m_table));
            statement->execute(transaction, {QByteArray("02")});
            while (statement->fetch()) {
            }
        });

        QVERIFY(failure.thrown);
        QVERIFY2(failure.lost, qPrintable(failure.message));
        QCOMPARE(failure.message, QStringLiteral("connection shutdown"));
        QCOMPARE(failure.code, qint64(isc_att_shutdown));
    }

    // A refused login carries the server's codes and no statement; nobody
    // listening at the address is a link that cannot be had.
    void aRefusedLoginTellsWhy_data()
    {
        QTest::addColumn<QByteArray>("database"); // empty: the test server's
        QTest::addColumn<QByteArray>("password"); // empty: the right one
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QByteArray>("sqlState");

        QTest::newRow("a wrong password") << QByteArray() << QByteArray("not-the-password") << false << QByteArray("28000");
        QTest::newRow("nobody listening") << QByteArray("127.0.0.1/1:/nothing.fdb") << QByteArray() << true
                                          << QByteArray("08006");
    }

    void aRefusedLoginTellsWhy()
    {
        QFETCH(QByteArray, database);
        QFETCH(QByteArray, password);
        QFETCH(bool, lost);
        QFETCH(QByteArray, sqlState);
        LoginParameters login = m_database->login();
        if (!database.isEmpty())
            login.database = database;
        if (!password.isEmpty())
            login.password = password;

        const Failure failure = failureOfRequest([&] { Attachment(m_database->client(), login); });

        QVERIFY(failure.thrown);
        QCOMPARE(failure.lost, lost);
        QCOMPARE(failure.sqlState, sqlState);
        QVERIFY(!failure.codes.isEmpty());
        QCOMPARE(failure.statement, QByteArray());
        QVERIFY(!failure.message.contains(QString::fromUtf8(login.password)));
    }

private:
    std::unique_ptr<TestDatabase> m_database;
    QByteArray m_table;
};

QTEST_GUILESS_MAIN(DatabaseErrorsTest)
#include "tst_database_errors.moc"
