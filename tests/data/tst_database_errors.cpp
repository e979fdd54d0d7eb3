// What a failure the server reports tells besides its message: the server's
// error codes, the SQLSTATE and the text of the statement that failed (never
// a value it was given, never a password), whichever way the statement went
// (a read, a lookup, a send). A connection whose link is gone fails with a
// kind of its own, apart from a statement the server refused.

#include "data/SendScope.h"
#include "data/TSQLConnection.h"
#include "data/TSQLQuery.h"
#include "support/TestDatabase.h"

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
    // The index or key a DuplicateKey names; nullopt for another failure.
    std::optional<QByteArray> duplicateKey;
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
        if (const auto *refusal = dynamic_cast<const DuplicateKey *>(&error))
            failure.duplicateKey = refusal->keyName();
    }
    return failure;
}

// Runs `sql` with `parameters` on `connection` the way `how` says: "read"
// (a read of the whole result), "lookup" (through a query component) or
// "send" (one statement of a send, committed).
void request(TSQLConnection &connection, const QString &how, const QByteArray &sql, const RowValues &parameters)
{
    if (how == QLatin1String("read")) {
        connection.readAll(sql, parameters);
    } else if (how == QLatin1String("lookup")) {
        TSQLQuery query(nullptr);
        query.setSQLConnection(&connection);
        query.setSQL(sql);
        query.open(parameters);
    } else {
        connection.send([sql, parameters](SendScope &send) { send.execute(sql, parameters); });
    }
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
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<RowValues>("parameters");
        QTest::addColumn<QString>("message"); // a part of the server's text
        QTest::addColumn<QByteArray>("sqlState");
        QTest::addColumn<qint64>("code");   // the first code
        QTest::addColumn<qint64>("detail"); // a code among the rest

        for (const char *how : {"read", "lookup", "send"}) {
            const auto row = [how](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", how, name) << QString::fromLatin1(how);
            };
            row("a table unknown") << QByteArray("select * from DT_NO_SUCH_TABLE") << RowValues{}
                                   << "Table unknown\nDT_NO_SUCH_TABLE" << QByteArray("42S02") << qint64(isc_dsql_error)
                                   << qint64(isc_dsql_relation_err);
            row("a column unknown") << QByteArray("select NO_SUCH from %1") << RowValues{} << "Column unknown"
                                    << QByteArray("42S22") << qint64(isc_dsql_error) << qint64(isc_dsql_field_err);
            row("a syntax error") << QByteArray("selec YY from %1") << RowValues{} << "Token unknown"
                                  << QByteArray("42000") << qint64(isc_dsql_error) << qint64(isc_dsql_token_unk_err);
        }
        QTest::newRow("send, a value too long for its column")
            << "send" << QByteArray("insert into %1 (YY, MM) values (?, ?)")
            << RowValues{QByteArray("20240"), QByteArray("01")} << "string right truncation" << QByteArray("22001")
            << qint64(isc_dsql_error) << qint64(isc_string_truncation);
        QTest::newRow("lookup, a value that is no number")
            << "lookup" << QByteArray("select YY from %1 where cast(MM as integer) = ?")
            << RowValues{QByteArray("SECRET")} << "conversion error" << QByteArray("22018") << qint64(isc_dsql_error)
            << qint64(isc_convert_error);
    }

    void aRefusedStatementTellsWhatFailed()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, sql);
        QFETCH(RowValues, parameters);
        QFETCH(QString, message);
        QFETCH(QByteArray, sqlState);
        QFETCH(qint64, code);
        QFETCH(qint64, detail);
        TSQLConnection connection(nullptr);
        connection.params() = connectionParams();
        connection.open();
        const QByteArray statement = QByteArray(sql).replace("%1", m_table);

        const Failure failure = failureOfRequest([&] { request(connection, how, statement, parameters); });

        QVERIFY(failure.thrown);
        QVERIFY(!failure.lost);
        QCOMPARE(failure.duplicateKey, std::nullopt);
        QVERIFY2(failure.message.contains(message), qPrintable(failure.message));
        QCOMPARE(failure.sqlState, sqlState);
        QCOMPARE(failure.code, code);
        QCOMPARE(failure.codes.value(0), code);
        QVERIFY2(failure.codes.contains(detail), qPrintable(failure.message));
        // The statement as prepared: the values stay out of it (the
        // server's own text may quote one). The table's random name may
        // hold a value's digits, so it is taken out first.
        QCOMPARE(failure.statement, statement);
        const QByteArray withoutTable = QByteArray(failure.statement).replace(m_table, "%1");
        for (const FieldValue &value : parameters)
            QVERIFY(!withoutTable.contains(*value));
        // The connection still serves.
        QCOMPARE(connection.readAll("select 1 from rdb$database").rows.size(), 1);
    }

    // A row whose key stands already is refused as a duplicate key naming
    // the index or key that refused it, whether a unique index, a unique
    // constraint or a primary key holds the key, for an insert or an
    // update. %1 in a statement: the table; the index or key is the
    // table's name and "_ONCE".
    void aRefusedKeyNamesItsIndex_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<qint64>("code");

        const QByteArray insert = "insert into %1 (YY, MM) values ('2024', '01')";
        const QByteArray update = "update %1 set MM = '01' where MM = '02'";
        const QByteArray index = "create unique index %1_ONCE on %1 (YY, MM)";
        const QByteArray unique = "alter table %1 add constraint %1_ONCE unique (YY, MM)";
        const QByteArray primary = "alter table %1 add constraint %1_ONCE primary key (YY, MM)";
        QTest::newRow("a unique index, an insert") << index << insert << qint64(isc_no_dup);
        QTest::newRow("a unique index, an update") << index << update << qint64(isc_no_dup);
        QTest::newRow("a unique constraint") << unique << insert << qint64(isc_unique_key_violation);
        QTest::newRow("a primary key") << primary << insert << qint64(isc_unique_key_violation);
    }

    void aRefusedKeyNamesItsIndex()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, sql);
        QFETCH(qint64, code);
        const QByteArray table = m_database->createTable("YY char(4) not null, MM varchar(2) not null");
        m_database->define(QByteArray(definition).replace("%1", table));
        m_database->run("insert into " + table + " (YY, MM) values ('2024', '01')");
        m_database->run("insert into " + table + " (YY, MM) values ('2024', '02')");
        TSQLConnection connection(nullptr);
        connection.params() = connectionParams();
        connection.open();

        const Failure failure = failureOfRequest(
            [&] { request(connection, QStringLiteral("send"), QByteArray(sql).replace("%1", table), {}); });

        QVERIFY2(!failure.lost, qPrintable(failure.message));
        QCOMPARE(failure.duplicateKey, std::optional<QByteArray>(table + "_ONCE"));
        QVERIFY2(failure.codes.contains(code), qPrintable(failure.message));
        QCOMPARE(failure.sqlState, QByteArray("23000"));
    }

    // An administrator ends the connection (deletes it from the monitoring
    // tables): the next request finds it lost and runs again on a new
    // attachment, unless it was part of an explicit transaction, whose
    // earlier work went with the old one: then it fails as a lost link, with
    // the server's text. Either way the connection still closes.
    void aKilledConnectionIsLost_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inTransaction");
        for (const char *how : {"read", "lookup", "send"}) {
            QTest::addRow("%s, logs in again", how) << how << false;
            QTest::addRow("%s, within a transaction", how) << how << true;
        }
    }

    void aKilledConnectionIsLost()
    {
        QFETCH(QString, how);
        QFETCH(bool, inTransaction);
        TSQLConnection connection(nullptr);
        connection.params() = connectionParams();
        connection.open();
        const auto attachmentId = [&connection] {
            return connection.readAll("select current_connection from rdb$database").rows.value(0, 0);
        };
        const FieldValue id = attachmentId();
        // The lookup and the send have their statements prepared already.
        const QByteArray sql = how == QLatin1String("send") ? "insert into " + m_table + " (YY) values (?)"
                                                            : "select YY from " + m_table + " where MM = ?";
        request(connection, how, sql, {QByteArray("01")});
        if (inTransaction)
            connection.startTransaction();

        const auto sentRows = [this] {
            return m_database->rows("select YY from " + m_table + " where YY = '02'").size();
        };
        const qsizetype sentBefore = sentRows();
        m_database->run("delete from mon$attachments where mon$attachment_id = ?", {id});
        const Failure failure = failureOfRequest([&] { request(connection, how, sql, {QByteArray("02")}); });

        if (inTransaction) {
            QVERIFY(failure.thrown);
            QVERIFY2(failure.lost, qPrintable(failure.message));
            QCOMPARE(failure.message, QStringLiteral("connection shutdown"));
            QCOMPARE(failure.code, qint64(isc_att_shutdown));
            QVERIFY(!connection.inTransaction());
        } else {
            QVERIFY2(!failure.thrown, qPrintable(failure.message));
            QVERIFY(attachmentId() != id);
        }
        if (how == QLatin1String("send"))
            QCOMPARE(sentRows() - sentBefore, inTransaction ? 0 : 1);
        connection.close();
        QVERIFY(!connection.connected());
    }

    // A refused login carries the server's codes and no statement; nobody
    // listening at the address is a link that cannot be had.
    void aRefusedLoginTellsWhy_data()
    {
        QTest::addColumn<QString>("database"); // empty: the test server's
        QTest::addColumn<QString>("password"); // empty: the right one
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QByteArray>("sqlState");

        QTest::newRow("a wrong password") << ""
                                          << "not-the-password" << false << QByteArray("28000");
        QTest::newRow("nobody listening") << "127.0.0.1/1:/nothing.fdb"
                                          << "" << true << QByteArray("08006");
    }

    void aRefusedLoginTellsWhy()
    {
        QFETCH(QString, database);
        QFETCH(QString, password);
        QFETCH(bool, lost);
        QFETCH(QByteArray, sqlState);
        ParamList params = connectionParams();
        QList<ParamList::Entry> entries = params.entries();
        for (auto &[key, value] : entries) {
            if (key == QLatin1String("Database") && !database.isEmpty())
                value = database;
            if (key == QLatin1String("Password") && !password.isEmpty())
                value = password;
        }
        params.assign(entries);
        const QString sent = params.value(QStringLiteral("Password"));
        TSQLConnection connection(nullptr);
        connection.params() = params;

        const Failure failure = failureOfRequest([&] { connection.open(); });

        QVERIFY(failure.thrown);
        QCOMPARE(failure.lost, lost);
        QCOMPARE(failure.sqlState, sqlState);
        QVERIFY(!failure.codes.isEmpty());
        QCOMPARE(failure.statement, QByteArray());
        QVERIFY(!failure.message.contains(sent));
        QVERIFY(!connection.connected());
    }

private:
    std::unique_ptr<TestDatabase> m_database;
    QByteArray m_table;
};

QTEST_GUILESS_MAIN(DatabaseErrorsTest)
#include "tst_database_errors.moc"
