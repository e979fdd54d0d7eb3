// Logging in to the test server through the client library, what a refused
// login reports, and what is left when the connection dies under its objects.

#include "support/TestDatabase.h"

#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace dravik;
using namespace dravik::testing;

namespace {

// A port on 127.0.0.1 that nobody listens on: one the system just handed out
// and took back.
int closedPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the struct leaves sin_port at 0, and binding to port 0 lets the system pick a free
    // port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads the buffer's size from this variable before it overwrites it with the size
    // of the address, so it must be set beforehand.
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(socket);
    // The port comes back in network byte order. Bytes C3 50 mean 50000, but a little-endian
    // machine reading them directly would see 20675.
    return ntohs(address.sin_port);
}

} // namespace

// The tests share one database and one role, both made in initTestCase. Qt Test calls the _data
// slots after it, so they can already use m_role and the server's port and password.
class FirebirdAttachmentTest : public QObject {
    Q_OBJECT

private slots:
    // An exception is turned into a QFAIL here, because Qt Test does not expect one to leave a
    // slot. When this slot fails, the tests are not run.
    void initTestCase()
    {
        try {
            m_database = std::make_unique<TestDatabase>();
            // The random hex number makes a clash with an existing role unlikely; 48879, for
            // example, gives DT_ROLE_BEEF. Upper case matters: the server stores an unquoted name
            // in upper case, and the test compares current_role with m_role byte for byte.
            m_role = "DT_ROLE_" + QByteArray::number(QRandomGenerator::global()->generate(), 16).toUpper();
            m_database->define("create role " + m_role);
            // Without the grant the login would still succeed, but current_role would be NONE, as
            // in the row with a role the user lacks.
            m_database->define("grant " + m_role + " to SYSDBA");
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
    }

    // Each row varies one login parameter and leaves the others at no role, no character set and
    // dialect 3. Its query asks the server what it made of that parameter.
    void loginCarriesItsParameters_data()
    {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray role = "select current_role from rdb$database";
        // The monitoring table lists the other connections too, hence the filter on
        // current_connection. The name is a blank-padded CHAR column, so it is trimmed to compare
        // equal to UTF8 or NONE.
        const QByteArray characterSet = "select trim(c.rdb$character_set_name) from mon$attachments a"
                                        " join rdb$character_sets c on c.rdb$character_set_id = a.mon$character_set_id"
                                        " where a.mon$attachment_id = current_connection";
        // Dialect 3 divides integers as integers, dialect 1 in floating point.
        const QByteArray division = "select 3 / 2 from rdb$database";

        QTest::newRow("no role") << QByteArray() << QByteArray() << 3 << role << QByteArray("NONE");
        QTest::newRow("a role") << m_role << QByteArray() << 3 << role << m_role;
        QTest::newRow("a role the user lacks is ignored")
            << QByteArray("RoleName") << QByteArray() << 3 << role << QByteArray("NONE");
        QTest::newRow("no character set") << QByteArray() << QByteArray() << 3 << characterSet << QByteArray("NONE");
        QTest::newRow("character set UTF8")
            << QByteArray() << QByteArray("UTF8") << 3 << characterSet << QByteArray("UTF8");
        QTest::newRow("dialect 3") << QByteArray() << QByteArray() << 3 << division << QByteArray("1");
        // In dialect 1 the quotient is a double, which reads back as text with fifteen decimals;
        // dialect 3 cuts 1.5 down to 1.
        QTest::newRow("dialect 1") << QByteArray() << QByteArray() << 1 << division << QByteArray("1.500000000000000");
    }

    void loginCarriesItsParameters()
    {
        QFETCH(QByteArray, role);
        QFETCH(QByteArray, characterSet);
        QFETCH(int, dialect);
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, expected);

        // Starts from a login that works and changes three fields, so a difference in the answer
        // comes from them.
        LoginParameters login = m_database->login();
        login.role = role;
        login.characterSet = characterSet;
        login.dialect = dialect;
        Attachment attachment(m_database->client(), login);
        // Declared after the attachment and so destroyed before it: the transaction ends while its
        // connection is still there.
        Transaction transaction(attachment, {});
        QCOMPARE(rowsOf(attachment, transaction, query), QList<QByteArrayList>{{expected}});
    }

    // Each row has one thing wrong in a login that would otherwise work, so the message belongs to
    // that one cause.
    void refusedLoginGivesTheServersMessage_data()
    {
        QTest::addColumn<QByteArray>("database");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("message");

        const TestServer &server = m_database->server();
        const QByteArray path = server.databasePath().toUtf8();
        // A wrong password and an unknown user must give this same text, so the message does not
        // tell which of the two was wrong.
        const QString notDefined = QStringLiteral("Your user name and password are not defined. Ask your database "
                                                  "administrator to set up a Firebird login.");

        QTest::newRow("wrong password") << server.databaseString() << QByteArray("SYSDBA")
                                        << QByteArray("Wrong-Pw-5521") << notDefined;
        QTest::newRow("unknown user") << server.databaseString() << QByteArray("NOBODY_HERE") << server.password()
                                      << notDefined;
        // The database string has the form host/port:path. A port without a listener refuses the
        // connection at once, so the row does not wait for a timeout.
        QTest::newRow("nobody listening")
            << "127.0.0.1/" + QByteArray::number(closedPort()) + ':' + path << QByteArray("SYSDBA") << server.password()
            << QStringLiteral("Unable to complete network request to host \"127.0.0.1\".\n"
                              "Failed to establish a connection.");
        // The server is reached here with a valid user and password; it is opening the file that
        // fails, as its directory does not exist.
        QTest::newRow("missing database")
            << "127.0.0.1/" + QByteArray::number(server.port()) + ":/nonexistent-dir/missing.fdb"
            << QByteArray("SYSDBA") << server.password()
            << QStringLiteral("I/O error during \"open\" operation for file \"/nonexistent-dir/missing.fdb\"\n"
                              "Error while trying to open file\n"
                              "No such file or directory");
        // 256 bytes is one more than the limit, the shortest password that must be refused for its
        // length.
        QTest::newRow("password too long for the login")
            << server.databaseString() << QByteArray("SYSDBA") << QByteArray(256, 'p')
            << QStringLiteral("The password is longer than 255 bytes");
    }

    void refusedLoginGivesTheServersMessage()
    {
        QFETCH(QByteArray, database);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, password);
        QFETCH(QString, message);

        LoginParameters login = m_database->login();
        login.database = database;
        login.user = user;
        login.password = password;
        // The login happens in the constructor, so making the object is the whole attempt.
        // failureOf turns what it throws into text to compare.
        const QString failure = failureOf([&] { Attachment attachment(m_database->client(), login); });
        QCOMPARE(failure, message);
        // A refused login must not repeat the password, since messages end up in error boxes and
        // logs.
        QVERIFY(!failure.contains(QString::fromUtf8(password)));
    }

    void unloadableClientLibrary_data()
    {
        QTest::addColumn<QString>("libraryName");
        // This name fails when the library is looked up, the next row only when the functions are
        // looked up in a library that did load. Both must end in the same message with the
        // library's name.
        QTest::newRow("no such library") << QStringLiteral("libdravik-nothere.so.1");
        // A real library, loaded already, that is not a database client.
        QTest::newRow("library without the client's functions") << QStringLiteral("libQt6Core.so.6");
    }

    void unloadableClientLibrary()
    {
        QFETCH(QString, libraryName);
        QCOMPARE(failureOf([&] { FirebirdClient::load(libraryName); }),
                 QStringLiteral("Unable to Load ") + libraryName);
    }

    // The server ends a connection (an administrator deletes it from the
    // monitoring tables) while its attachment, an active transaction and a
    // statement with an open cursor still hold it: the next call that reaches
    // the server reports the server's text, and the objects die without
    // throwing.
    void objectsOutliveTheirConnection()
    {
        // The three objects are held by pointer so that the test decides when each dies: statement
        // first, then transaction, then attachment.
        auto attachment = m_database->attach();
        auto transaction = std::make_unique<Transaction>(*attachment, TransactionOptions{});
        auto statement =
            std::make_unique<Statement>(*attachment, *transaction, "select current_connection from rdb$database");
        // One row is fetched and the cursor stays open. The row also supplies the connection's own
        // id, which the delete below needs.
        statement->execute(*transaction);
        QVERIFY(statement->fetch());
        const std::optional<QByteArray> connection = statement->value(0);

        // Deleting its row from mon$attachments makes the server shut that connection down. The id
        // goes back in as the same text it was read as.
        m_database->run("delete from mon$attachments where mon$attachment_id = ?", {connection});

        // Preparing a statement needs the server, so this constructor is the call that finds the
        // connection gone.
        const QString failure = failureOf([&] { Statement(*attachment, *transaction, "select 1 from rdb$database"); });
        QCOMPARE(failure, QStringLiteral("connection shutdown"));
        statement.reset();
        // The transaction was neither committed nor rolled back here, so it still counts as
        // active. Its destructor therefore has an open transaction to end on a dead connection,
        // and must not throw.
        QVERIFY(transaction->active());
        transaction.reset();
        attachment.reset();
    }

private:
    std::unique_ptr<TestDatabase> m_database;
    // A role granted to the test's user.
    QByteArray m_role;
};

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(FirebirdAttachmentTest)
#include "tst_firebird_attachment.moc"
