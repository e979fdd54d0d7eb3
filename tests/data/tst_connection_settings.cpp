// Opening SQLConnection1's kind of connection from its settings files: where
// the files are found, and what each misconfiguration reports.

#include "data/SendScope.h"
#include "data/TSQLConnection.h"
#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/LoginParameters.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace dravik;
using dravik::testing::TestDatabase;
using dravik::testing::TestServer;

namespace {

// Where the test puts the settings files: named by the per-user setting, or
// beside the program (the per-user setting absent or empty).
enum class Placement { PerUser, PerUserAbsent, PerUserEmpty };

// What reaches the server between the opening and the first read.
enum class Before { Nothing, ASend, AnotherRead };

// LibraryName and VendorLib must both be filled in, as rows below show by leaving one out or
// blank. VendorLib is the library whose loading is reported when it fails; GetDriverFunc can be
// absent and the login is still reached.
const QByteArray validDrivers = R"([Interbase]
LibraryName=libsqlib.so
GetDriverFunc=getSQLDriverINTERBASE
VendorLib=libfbclient.so.2
)";

// A section that gets as far as the login when the drivers are valid.
const QByteArray norvane = R"([Norvane]
DriverName=Interbase
Database=127.0.0.1/1:/nowhere/dravik.fdb
User_Name=SYSDBA
)";

// Replaces the whole file, so a second call for the same path leaves nothing of the first text.
// The file is closed on return, which puts the text on disk before a connection reads it. A failed
// check returns from this helper only, not from the test that called it.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text);
}

// Turns the outcome of an opening into text to compare. A connection that opens unexpectedly gives
// "(opened)", which matches no expected message, so the test fails instead of passing unnoticed.
QString openingFails(TSQLConnection &connection)
{
    try {
        connection.open();
    } catch (const DravikError &error) {
        return error.message();
    }
    return QStringLiteral("(opened)");
}

} // namespace

Q_DECLARE_METATYPE(Placement)
Q_DECLARE_METATYPE(Before)

class ConnectionSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row too, so every row starts with an empty directory. Redirecting the
    // user scope into it keeps the per-user settings written here apart from those of the person
    // running the tests.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->filePath(QStringLiteral("user")));
    }
    // Runs after each row, also after a failed one. Files left beside the program would be found
    // by the next row that expects none there; removing a file that does not exist does no harm.
    void cleanup()
    {
        const QDir host(QCoreApplication::applicationDirPath());
        QFile::remove(host.filePath(QStringLiteral("dbxconnections.ini")));
        QFile::remove(host.filePath(QStringLiteral("dbxdrivers.ini")));
        m_dir.reset();
    }

    void eachMisconfigurationHasItsMessage_data()
    {
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<QString>("connectionName");
        QTest::addColumn<QByteArray>("connections"); // null: no file
        QTest::addColumn<QByteArray>("drivers");     // null: no file
        QTest::addColumn<QString>("message");        // %1: the connections file's path
        QTest::addColumn<bool>("begunEarly");        // the login begun before the opening

        const QString name = QStringLiteral("Norvane");
        const QByteArray none;
        const auto row = [&](const char *what, Placement placement, const QString &connectionName,
                             const QByteArray &connections, const QByteArray &drivers, const char *message) {
            for (const bool begunEarly : {false, true}) {
                QTest::addRow("%s%s", what, begunEarly ? ", login begun early" : "")
                    << placement << connectionName << connections << drivers << QString::fromUtf8(message)
                    << begunEarly;
            }
        };
        row("no connection name", Placement::PerUser, QString(), norvane, validDrivers, "Connection name missing");
        row("per-user setting names a missing file", Placement::PerUser, name, none, validDrivers,
            "Driver/Connection Registry File '%1' not found");
        row("no file beside the program", Placement::PerUserAbsent, name, none, validDrivers,
            "Driver/Connection Registry File '%1' not found");
        row("empty per-user setting, no file beside the program", Placement::PerUserEmpty, name, none, validDrivers,
            "Driver/Connection Registry File '%1' not found");
        row("no section Norvane", Placement::PerUser, name, "[Other]\nDriverName=Interbase\n", validDrivers,
            "Missing DriverName property");
        row("section names no driver", Placement::PerUser, name, "[Norvane]\nDatabase=x:/y.fdb\n", validDrivers,
            "Missing DriverName property");
        row("blank driver name", Placement::PerUser, name, "[Norvane]\nDriverName=  \nDatabase=x:/y.fdb\n",
            validDrivers, "Missing DriverName property");
        row("no driver settings file", Placement::PerUser, name, norvane, none, "DLL/Shared Library Name not Set");
        row("no section for the driver", Placement::PerUser, name, norvane, "[Oracle]\nLibraryName=a\nVendorLib=b\n",
            "DLL/Shared Library Name not Set");
        row("no driver library", Placement::PerUser, name, norvane, "[Interbase]\nVendorLib=libfbclient.so.2\n",
            "DLL/Shared Library Name not Set");
        row("blank client library", Placement::PerUser, name, norvane,
            "[Interbase]\nLibraryName=libsqlib.so\nVendorLib=   \n", "DLL/Shared Library Name not Set");
        row("no database", Placement::PerUser, name, "[Norvane]\nDriverName=Interbase\nUser_Name=SYSDBA\n",
            validDrivers, "Missing Database property");
        row("client library not there", Placement::PerUser, name, norvane,
            "[Interbase]\nLibraryName=libsqlib.so\nVendorLib= libnothere.so.9 \n", "Unable to Load libnothere.so.9");
        // Reaching the login proves which files were read.
        row("files beside the program", Placement::PerUserAbsent, name, norvane, validDrivers, "");
        row("empty per-user setting: files beside the program", Placement::PerUserEmpty, name, norvane, validDrivers,
            "");
        row("names and keys in any case", Placement::PerUser, name,
            "[NORVANE]\ndrivername=Interbase\nDATABASE=127.0.0.1/1:/nowhere/dravik.fdb\n",
            "[interbase]\nlibraryname=libsqlib.so\nvendorlib=libfbclient.so.2\n", "");
    }

    void eachMisconfigurationHasItsMessage()
    {
        QFETCH(Placement, placement);
        QFETCH(QString, connectionName);
        QFETCH(QByteArray, connections);
        QFETCH(QByteArray, drivers);
        QFETCH(QString, message);
        QFETCH(bool, begunEarly);

        const QDir files(placement == Placement::PerUser ? m_dir->path() : QCoreApplication::applicationDirPath());
        const QString connectionsPath = files.filePath(QStringLiteral("dbxconnections.ini"));
        const QString driversPath = files.filePath(QStringLiteral("dbxdrivers.ini"));
        if (placement != Placement::PerUserAbsent) {
            const bool named = placement == Placement::PerUser;
            QSettings perUser(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Borland"),
                              QStringLiteral("DBExpress"));
            perUser.setValue(QStringLiteral("Connection Registry File"), named ? connectionsPath : QString());
            perUser.setValue(QStringLiteral("Driver Registry File"), named ? driversPath : QString());
        }
        if (!connections.isNull())
            writeFile(connectionsPath, connections);
        if (!drivers.isNull())
            writeFile(driversPath, drivers);

        TSQLConnection connection(nullptr);
        connection.setConnectionName(connectionName);
        connection.setLoadParamsOnConnect(true);
        // What the window ships is replaced by the section, whatever it holds.
        connection.params() = {{QStringLiteral("DriverName"), QStringLiteral("Interbase")},
                               {QStringLiteral("Database"), QStringLiteral("localhost:/shipped.fdb")}};
        // Begun early, the login fails as the opening would, and the
        // opening reports it.
        if (begunEarly)
            connection.beginOpen();

        const QString failure = openingFails(connection);
        if (message.isEmpty()) {
            // Nobody listens on port 1: the server's own words say so.
            QVERIFY2(failure.contains(QLatin1String("Unable to complete network request to host")),
                     qPrintable(failure));
        } else {
            QCOMPARE(failure, message.contains(QLatin1String("%1")) ? message.arg(connectionsPath) : message);
        }
        QVERIFY(!connection.connected());
    }

    // Files beside the program do not count while the per-user setting
    // names others: each file there would fail the opening in its own way.
    void thePerUserSettingWinsOverFilesBesideTheProgram_data()
    {
        QTest::addColumn<QString>("besideTheProgram");
        QTest::addColumn<QByteArray>("text");
        // Were this file read, the section would lack a database and the opening would end in
        // "Missing Database property", before any login.
        QTest::newRow("connection settings") << "dbxconnections.ini" << QByteArray("[Norvane]\nDriverName=Interbase\n");
        // Were this file read, loading the client library would fail with "Unable to Load
        // libnothere.so.9".
        QTest::newRow("driver settings") << "dbxdrivers.ini"
                                         << QByteArray(
                                                "[Interbase]\nLibraryName=libsqlib.so\nVendorLib=libnothere.so.9\n");
    }
    // Good files are named by the per-user setting and one bad file lies beside the program, so
    // reaching the login shows that the bad one was not read.
    void thePerUserSettingWinsOverFilesBesideTheProgram()
    {
        QFETCH(QString, besideTheProgram);
        QFETCH(QByteArray, text);
        usePerUserFiles();
        writeFile(path("dbxconnections.ini"), norvane);
        writeFile(path("dbxdrivers.ini"), validDrivers);
        writeFile(QDir(QCoreApplication::applicationDirPath()).filePath(besideTheProgram), text);

        TSQLConnection connection(nullptr);
        connection.setConnectionName(QStringLiteral("Norvane"));
        connection.setLoadParamsOnConnect(true);
        // The per-user files get as far as the login, where nobody listens.
        const QString failure = openingFails(connection);
        QVERIFY2(failure.contains(QLatin1String("Unable to complete network request to host")), qPrintable(failure));
    }

    // The first opening fails for want of a database, yet it counts as the reading: the same
    // connection repeats its error after the file is mended. A second connection then gets as far
    // as the login, which shows that the file really was good by then.
    void parametersAreReadOncePerConnection()
    {
        const QString connectionsPath = path("dbxconnections.ini");
        usePerUserFiles();
        writeFile(connectionsPath, "[Norvane]\nDriverName=Interbase\n");
        writeFile(path("dbxdrivers.ini"), validDrivers);

        TSQLConnection connection(nullptr);
        connection.setConnectionName(QStringLiteral("Norvane"));
        connection.setLoadParamsOnConnect(true);
        QCOMPARE(openingFails(connection), QStringLiteral("Missing Database property"));

        // The file is mended, but this connection has read its parameters.
        writeFile(connectionsPath, norvane);
        QCOMPARE(openingFails(connection), QStringLiteral("Missing Database property"));

        TSQLConnection another(nullptr);
        another.setConnectionName(QStringLiteral("Norvane"));
        another.setLoadParamsOnConnect(true);
        QVERIFY(openingFails(another).contains(QLatin1String("Unable to complete network request")));
    }

    void opensTheDatabaseTheSettingsName_data()
    {
        QTest::addColumn<bool>("embedded");
        QTest::newRow("server over TCP") << false;
        QTest::newRow("embedded engine, a plain file path") << true;
    }

    void opensTheDatabaseTheSettingsName()
    {
        QFETCH(bool, embedded);
        const TestServer server = TestServer::fromEnvironment();
        QByteArray database = server.databaseString();
        if (embedded) {
            database = m_dir->filePath(QStringLiteral("embedded.fdb")).toUtf8();
            QProcess isql;
            isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-quiet"), QStringLiteral("-bail")});
            QVERIFY(isql.waitForStarted());
            isql.write("create database '" + database + "' user SYSDBA;\ncommit;\n");
            isql.closeWriteChannel();
            QVERIFY(isql.waitForFinished());
            QCOMPARE(isql.exitCode(), 0);
        }
        usePerUserFiles();
        writeFile(path("dbxconnections.ini"),
                  "[Norvane]\nDriverName=Interbase\nDatabase=" + database +
                      "\nUser_Name=SYSDBA\nPassword=" + server.password() + "\nSQLDialect=3\nWaitOnLocks=False\n");
        writeFile(path("dbxdrivers.ini"), validDrivers);

        TSQLConnection connection(nullptr);
        connection.setConnectionName(QStringLiteral("Norvane"));
        connection.setLoadParamsOnConnect(true);
        connection.open();
        QVERIFY(connection.connected());

        // "WaitOnLocks=False": a row another connection holds locked is
        // refused at once instead of waited for.
        const auto sent = [&connection](const QByteArray &sql) {
            connection.send([sql](SendScope &send) { send.execute(sql, {}); });
        };
        QByteArray table = "LOCKED";
        if (embedded) {
            sent("create table " + table + " (K integer)");
        } else {
            // The server's database is shared with the other test programs.
            TestDatabase shared;
            table = shared.createTable("K varchar(4)");
        }
        sent("insert into " + table + " (K) values (1)");
        LoginParameters login;
        login.database = database;
        login.user = "SYSDBA";
        login.password = server.password();
        Attachment other(FirebirdClient::load(QStringLiteral("libfbclient.so.2")), login);
        Transaction holding(other, {});
        Statement(other, holding, "update " + table + " set K = 2").execute(holding);
        QString refused;
        try {
            sent("update " + table + " set K = 3");
        } catch (const DravikError &error) {
            refused = error.message();
        }
        QVERIFY2(refused.contains(QLatin1String("update conflicts with concurrent update")), qPrintable(refused));
        QVERIFY(!connection.inTransaction());
        holding.rollback();

        const TableData read = connection.readAll("select 'ok' from rdb$database");
        QCOMPARE(read.rows.size(), 1);
        QCOMPARE(read.rows.value(0, 0), std::optional<QByteArray>("ok"));

        connection.close();
        QVERIFY(!connection.connected());
    }

    // The read begun with the login is what the first read of its text
    // gets, unless something else went to the server first: then it is the
    // table as it stands by then. A read that failed behind the login is
    // read again and reports the server's words.
    void aReadBegunWithTheLogin_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("tableThere");
        QTest::newRow("taken by the first read") << Before::Nothing << true;
        QTest::newRow("a row sent first") << Before::ASend << true;
        QTest::newRow("another read first") << Before::AnotherRead << true;
        QTest::newRow("the table missing") << Before::Nothing << false;
    }
    void aReadBegunWithTheLogin()
    {
        QFETCH(Before, before);
        QFETCH(bool, tableThere);
        const TestServer server = TestServer::fromEnvironment();
        TestDatabase shared;
        const QByteArray table = tableThere ? shared.createTable("K varchar(4)") : QByteArray("DT_NOT_THERE");
        if (tableThere)
            shared.define("insert into " + table + " (K) values ('1')");
        usePerUserFiles();
        writeFile(path("dbxconnections.ini"),
                  "[Norvane]\nDriverName=Interbase\nDatabase=" + server.databaseString() +
                      "\nUser_Name=SYSDBA\nPassword=" + server.password() + "\n");
        writeFile(path("dbxdrivers.ini"), validDrivers);

        TSQLConnection connection(nullptr);
        connection.setConnectionName(QStringLiteral("Norvane"));
        connection.setLoadParamsOnConnect(true);
        const QByteArray sql = "select K from " + table + " order by K";
        connection.beginOpen(sql);
        connection.open();
        switch (before) {
        case Before::Nothing:
            break;
        case Before::ASend:
            connection.send(
                [table](SendScope &send) { send.execute("insert into " + table + " (K) values ('2')", {}); });
            break;
        case Before::AnotherRead:
            shared.define("insert into " + table + " (K) values ('2')");
            QCOMPARE(connection.readAll("select count(*) from rdb$database").rows.size(), 1);
            break;
        }
        if (!tableThere) {
            QString failure;
            try {
                connection.readAll(sql);
            } catch (const DatabaseError &error) {
                failure = error.message();
            }
            QVERIFY2(failure.contains(QLatin1String("Table unknown")), qPrintable(failure));
            return;
        }
        const TableData read = connection.readAll(sql);
        QCOMPARE(read.rows.size(), before == Before::Nothing ? 1 : 2);
        QCOMPARE(read.rows.value(0, 0), std::optional<QByteArray>("1"));
    }

private:
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }

    // Only names the two files, without creating them; each test writes their contents itself. The
    // settings are written out when the local object is destroyed on return, so call this before
    // opening a connection.
    void usePerUserFiles()
    {
        QSettings perUser(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Borland"),
                          QStringLiteral("DBExpress"));
        perUser.setValue(QStringLiteral("Connection Registry File"), path("dbxconnections.ini"));
        perUser.setValue(QStringLiteral("Driver Registry File"), path("dbxdrivers.ini"));
    }

    // Exists only from init() to cleanup(), so path() may be used only within a test. Resetting it
    // deletes the directory with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// No window is needed, but an application object is: applicationDirPath() depends on it to find
// the files beside the program.
QTEST_GUILESS_MAIN(ConnectionSettingsTest)
#include "tst_connection_settings.moc"
