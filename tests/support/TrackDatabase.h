#pragma once

#include "firebird_client/Attachment.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/LoginParameters.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"
#include "support/StatementRuns.h"
#include "support/TestServer.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <optional>
#include <stdexcept>

namespace dravik::testing {

// A database of its own on the private server, holding the table INV_WORD
// as the shipped schema makes it, with the connection settings that make the
// window open it (through the per-user setting of this test process). Test
// programs that write rows each use one, so that they never see each
// other's rows.
class TrackDatabase {
public:
    using Values = QList<std::optional<QByteArray>>;

    // `name` tells the databases of one run apart; `columnType` replaces the
    // schema's CHAR columns (e.g. "VARCHAR"), as some installations have them;
    // `serverCharSet` is the connection's character set (empty: none);
    // `trimChar` its "Trim Char" setting; `columnCharSet` the character set
    // of the table's columns (empty: NONE, one byte a character).
    explicit TrackDatabase(const QString &name, const QByteArray &columnType = "CHAR",
                           const QByteArray &serverCharSet = {}, bool trimChar = false,
                           const QByteArray &columnCharSet = {})
        : TrackDatabase(TestServer::fromEnvironment(), name, columnType, serverCharSet, trimChar, columnCharSet)
    {
    }

    // The same on `server`, e.g. one a test started for itself.
    TrackDatabase(TestServer server, const QString &name, const QByteArray &columnType = "CHAR",
                  const QByteArray &serverCharSet = {}, bool trimChar = false, const QByteArray &columnCharSet = {})
        : m_server(std::move(server)), m_serverCharSet(serverCharSet), m_trimChar(trimChar),
          m_path(QDir(m_server.directory())
                     .filePath(QStringLiteral("%1-%2-%3.fdb")
                                   .arg(name)
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QUuid::createUuid().toString(QUuid::Id128).left(12))))
    {
        createDatabase(columnType, columnCharSet);
        writeSettings("SYSDBA", m_server.password());
        m_client = FirebirdClient::load(QStringLiteral("libfbclient.so.2"));
    }

    // The file goes with the object. A window's connection may let go of
    // its attachment a moment after the window closed, so each database has
    // a file name of its own: the next test row never makes its database
    // where the server still has the last one open.
    ~TrackDatabase()
    {
        m_attachment.reset();
        QFile::remove(m_path);
    }

    TrackDatabase(const TrackDatabase &) = delete;
    TrackDatabase &operator=(const TrackDatabase &) = delete;

    QByteArray databaseString() const
    {
        return m_server.host() + '/' + QByteArray::number(m_server.port()) + ':' + m_path.toUtf8();
    }

    // Runs `sql` in a transaction of its own and commits, as another
    // program would.
    void run(const QByteArray &sql, const Values &parameters = {}) { runCommitted(shared(), sql, parameters); }

    // Runs `script` with isql-fb on the database as SYSDBA, as a customer's
    // administrator changes the table (`set term` works); `characterSet`
    // is isql's connection character set, the one the script's bytes are
    // in (empty: none). Throws with isql's errors when it fails.
    void isql(const QByteArray &script, const QByteArray &characterSet = {}) const
    {
        QProcess isql;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The password goes through the environment, never a command line.
        environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        environment.insert(QStringLiteral("ISC_PASSWORD"), QString::fromUtf8(m_server.password()));
        isql.setProcessEnvironment(environment);
        QStringList arguments{QStringLiteral("-quiet"), QStringLiteral("-bail")};
        if (!characterSet.isEmpty())
            arguments << QStringLiteral("-ch") << QString::fromLatin1(characterSet);
        isql.start(QStringLiteral("isql-fb"), arguments << QString::fromUtf8(databaseString()));
        if (!isql.waitForStarted())
            throw std::runtime_error("isql-fb (firebird3.0-utils) is needed");
        isql.write(script + "\ncommit;\n");
        isql.closeWriteChannel();
        isql.waitForFinished(60000);
        if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
            throw std::runtime_error("isql-fb failed: " + isql.readAllStandardError().toStdString() +
                                     isql.readAllStandardOutput().toStdString());
    }

    // Makes the index on YY, MM and INV_WORD a plain one, as in a table made
    // before it was unique, so that a row may stand in the table twice. For
    // use before a window opens.
    void allowTwinRows()
    {
        run("drop index INV_WORD_YY_MM_INV_WORD");
        run("create index INV_WORD_YY_MM_INV_WORD on INV_WORD (YY, MM, INV_WORD)");
    }

    // Drops this object's own connection; the next use attaches afresh, as
    // needed once the server was stopped and started again.
    void detach() { m_attachment.reset(); }

    // A connection of its own as SYSDBA, e.g. for another program's
    // transaction that stays open while a window works.
    std::unique_ptr<Attachment> attach() const
    {
        LoginParameters login;
        login.database = databaseString();
        login.user = "SYSDBA";
        login.password = m_server.password();
        return std::make_unique<Attachment>(m_client, login);
    }

    // The table's rows now, in the window's order, each value as its bytes
    // or "(null)".
    QList<QByteArrayList> rows(const QByteArray &sql = "select * from INV_WORD order by YY, MM, USE_KEY")
    {
        Attachment &attachment = shared();
        Transaction transaction(attachment, {});
        return rowsOf(attachment, transaction, sql);
    }

    // The connection settings files (dbxconnections.ini, dbxdrivers.ini).
    QString settingsDirectory() const { return m_settings.path(); }
    // The directory of the per-user setting (QSettings' user scope): a
    // window in another process that reads its settings there opens this
    // database too.
    QString perUserDirectory() const { return m_settings.filePath(QStringLiteral("user")); }

    // Windows opened from now on log in as `user` (who must exist on the
    // server) instead of SYSDBA.
    void connectWindowsAs(const QByteArray &user, const QByteArray &password) { writeSettings(user, password); }

private:
    void createDatabase(const QByteArray &columnType, const QByteArray &columnCharSet)
    {
        QFile schemaFile(QStringLiteral(DRAVIK_SCHEMA_FILE));
        if (!schemaFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " DRAVIK_SCHEMA_FILE);
        QByteArray schema = schemaFile.readAll();
        schema.replace(" CHAR(", " " + columnType + "(");

        QProcess isql;
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-quiet"), QStringLiteral("-bail")});
        if (!isql.waitForStarted())
            throw std::runtime_error("isql-fb (firebird3.0-utils) is needed to create a test database");
        // The password goes on standard input, never on a command line.
        const QByteArray defaultCharSet =
            columnCharSet.isEmpty() ? QByteArray() : " default character set " + columnCharSet;
        isql.write("create database '" + databaseString() + "' user 'SYSDBA' password '" + m_server.password() + "'" +
                   defaultCharSet + ";\n" + schema);
        isql.closeWriteChannel();
        isql.waitForFinished(60000);
        if (isql.exitCode() != 0)
            throw std::runtime_error("creating a test database failed: " + isql.readAllStandardError().toStdString());
    }

    void writeSettings(const QByteArray &user, const QByteArray &password)
    {
        writeFile(QStringLiteral("dbxconnections.ini"),
                  "[Norvane]\nDriverName=Interbase\nDatabase=" + databaseString() + "\nRoleName=RoleName\nUser_Name=" +
                      user + "\nPassword=" + password + "\nServerCharSet=" + m_serverCharSet +
                      "\nSQLDialect=3\nBlobSize=200\nCommitRetain=False\nWaitOnLocks=True\n"
                      "ErrorResourceFile=\nLocaleCode=0000\nInterbase TransIsolation=ReadCommited\n"
                      "Trim Char=" +
                      QByteArray(m_trimChar ? "True" : "False") + "\n");
        writeFile(QStringLiteral("dbxdrivers.ini"),
                  "[Interbase]\nLibraryName=libsqlib.so\nGetDriverFunc=getSQLDriverINTERBASE\n"
                  "VendorLib=libfbclient.so.2\n");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.filePath(QStringLiteral("user")));
        QSettings perUser(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Borland"),
                          QStringLiteral("DBExpress"));
        perUser.setValue(QStringLiteral("Connection Registry File"),
                         m_settings.filePath(QStringLiteral("dbxconnections.ini")));
        perUser.setValue(QStringLiteral("Driver Registry File"), m_settings.filePath(QStringLiteral("dbxdrivers.ini")));
    }

    void writeFile(const QString &name, const QByteArray &text)
    {
        QFile file(m_settings.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write " + file.fileName().toStdString());
        file.write(text);
    }

    Attachment &shared()
    {
        if (!m_attachment)
            m_attachment = attach();
        return *m_attachment;
    }

    TestServer m_server;
    QByteArray m_serverCharSet;
    bool m_trimChar;
    QString m_path;
    QTemporaryDir m_settings;
    std::shared_ptr<FirebirdClient> m_client;
    std::unique_ptr<Attachment> m_attachment;
};

// A TrackDatabase made with `arguments`; when it cannot be made (the server
// refusing, isql missing), the current test row fails with the reason and
// null is given, so that the row ends and the next rows still run.
template <typename... Arguments>
std::unique_ptr<TrackDatabase> trackDatabaseOrFail(Arguments &&...arguments)
{
    try {
        return std::make_unique<TrackDatabase>(std::forward<Arguments>(arguments)...);
    } catch (const std::exception &error) {
        QTest::qFail(error.what(), __FILE__, __LINE__);
        return nullptr;
    }
}

} // namespace dravik::testing

// Declares `variable`, a TrackDatabase made with the arguments that follow,
// in a test function, which returns when it cannot be made (its row failed).
#define TRACK_DATABASE(variable, ...)                                                                                  \
    const std::unique_ptr<dravik::testing::TrackDatabase> variable##Made =                                             \
        dravik::testing::trackDatabaseOrFail(__VA_ARGS__);                                                             \
    if (!variable##Made)                                                                                               \
        return;                                                                                                        \
    dravik::testing::TrackDatabase &variable = *variable##Made
