#pragma once

#include "ini/IniDocument.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <stdexcept>
#include <string>

namespace dravik::testing {

// The private Firebird server the test run started (scripts/lib/test-firebird,
// run by CTest's "firebird" fixture): its port, SYSDBA password and the empty
// test database holding the table INV_WORD.
class TestServer {
public:
    // Reads $DRAVIK_TEST_FIREBIRD/server.env. Throws std::runtime_error,
    // naming what is missing, when the variable, the file or a value is
    // absent, so a test can turn it into a QFAIL.
    static TestServer fromEnvironment()
    {
        const QString directory = qEnvironmentVariable("DRAVIK_TEST_FIREBIRD");
        if (directory.isEmpty())
            fail("DRAVIK_TEST_FIREBIRD is not set; run the test through CTest, "
                 "whose firebird fixture starts the test server");
        return fromDirectory(directory);
    }

    // Reads `directory`/server.env, as left by scripts/lib/test-firebird
    // start: a server a test started for itself.
    static TestServer fromDirectory(const QString &directory)
    {
        QFile file(directory + QStringLiteral("/server.env"));
        if (!file.open(QIODevice::ReadOnly))
            fail("cannot read " + file.fileName().toStdString() +
                 "; the test server was not started (scripts/lib/test-firebird start)");

        // The file's KEY=value lines are shell assignments, with no section
        // of their own: they are read as one.
        const IniDocument values = IniDocument::parse("[server.env]\n" + file.readAll());
        const auto required = [&](const char *key) {
            const QString value = values.value(QStringLiteral("server.env"), QLatin1String(key));
            if (value.isEmpty())
                fail(std::string(key) + " missing in " + file.fileName().toStdString());
            return value;
        };

        TestServer server;
        server.m_directory = directory;
        bool isNumber = false;
        server.m_port = required("FB_PORT").toInt(&isNumber);
        if (!isNumber)
            fail("FB_PORT in " + file.fileName().toStdString() + " is not a number");
        server.m_password = required("FB_PASSWORD").toUtf8();
        server.m_databasePath = required("FB_DATABASE");
        // A server inside a network namespace of a test listens on that
        // namespace's address.
        const QString host = values.value(QStringLiteral("server.env"), QStringLiteral("FB_HOST"));
        if (!host.isEmpty())
            server.m_host = host.toUtf8();
        return server;
    }

    int port() const { return m_port; }
    QByteArray password() const { return m_password; }
    QString databasePath() const { return m_databasePath; }
    // The address the server listens on; 127.0.0.1 unless it runs in a
    // network namespace.
    const QByteArray &host() const { return m_host; }
    // The test database as a client connection string: "<host>/<port>:<path>".
    QByteArray databaseString() const
    {
        return m_host + '/' + QByteArray::number(m_port) + ':' + m_databasePath.toUtf8();
    }
    // The server's root, also holding the connection settings the window
    // reads (dbxconnections.ini, dbxdrivers.ini, config/Borland/DBExpress.conf).
    QString directory() const { return m_directory; }

private:
    TestServer() = default;

    [[noreturn]] static void fail(const std::string &why) { throw std::runtime_error("test server: " + why); }

    int m_port = 0;
    QByteArray m_host = "127.0.0.1";
    QByteArray m_password;
    QString m_databasePath;
    QString m_directory;
};

} // namespace dravik::testing
