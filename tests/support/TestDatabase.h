#pragma once

#include "data/ParamList.h"
#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/LoginParameters.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"
#include "support/StatementRuns.h"
#include "support/TestServer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QRandomGenerator>

#include <functional>
#include <memory>
#include <optional>

namespace dravik::testing {

using Values = QList<std::optional<QByteArray>>;

// The message `action` fails with, or "(no error)".
inline QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DravikError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// The parameters that open a connection component on the test server's
// database, plain commits unless `commitRetain`.
inline ParamList connectionParams(bool commitRetain = false)
{
    const TestServer server = TestServer::fromEnvironment();
    return {{QStringLiteral("DriverName"), QStringLiteral("Interbase")},
            {QStringLiteral("Database"), QString::fromUtf8(server.databaseString())},
            {QStringLiteral("User_Name"), QStringLiteral("SYSDBA")},
            {QStringLiteral("Password"), QString::fromUtf8(server.password())},
            {QStringLiteral("CommitRetain"), commitRetain ? QStringLiteral("True") : QStringLiteral("False")}};
}

// The test server's database, reached with the system's client library.
// Tables made here have names of their own, so that test programs sharing
// the database at the same time never meet.
class TestDatabase {
public:
    // Throws std::runtime_error when the test server is not running.
    TestDatabase() : m_server(TestServer::fromEnvironment()), m_client(FirebirdClient::load(libraryName())) {}

    static QString libraryName() { return QStringLiteral("libfbclient.so.2"); }

    const TestServer &server() const { return m_server; }
    const std::shared_ptr<FirebirdClient> &client() const { return m_client; }

    LoginParameters login() const
    {
        LoginParameters login;
        login.database = m_server.databaseString();
        login.user = "SYSDBA";
        login.password = m_server.password();
        return login;
    }

    std::unique_ptr<Attachment> attach() const { return std::make_unique<Attachment>(m_client, login()); }

    // Creates a table with `columns` (as in CREATE TABLE) and returns its name.
    QByteArray createTable(const QByteArray &columns)
    {
        const QByteArray name = "DT_" + QByteArray::number(QRandomGenerator::global()->generate(), 16).toUpper();
        define("create table " + name + " (" + columns + ")");
        return name;
    }

    // Runs a data definition statement (CREATE, GRANT) and commits. Test
    // programs defining things in the same database at the same time update
    // the same system rows, so the server may refuse one with an update
    // conflict once the other commits; that statement is tried again.
    void define(const QByteArray &sql)
    {
        for (int attempt = 1;; ++attempt) {
            try {
                run(sql);
                return;
            } catch (const DravikError &error) {
                if (attempt == 20 ||
                    !error.message().contains(QStringLiteral("update conflicts with concurrent update")))
                    throw;
            }
        }
    }

    // Runs `sql` once in a transaction of its own and commits.
    void run(const QByteArray &sql, const Values &parameters = {}) { runCommitted(shared(), sql, parameters); }

    // What `sql` returns now, read in a transaction of its own.
    QList<QByteArrayList> rows(const QByteArray &sql, const Values &parameters = {})
    {
        Attachment &attachment = shared();
        Transaction transaction(attachment, {});
        return rowsOf(attachment, transaction, sql, parameters);
    }

private:
    // One attachment for run() and rows(), opened when first needed.
    Attachment &shared()
    {
        if (!m_shared)
            m_shared = attach();
        return *m_shared;
    }

    TestServer m_server;
    std::shared_ptr<FirebirdClient> m_client;
    std::unique_ptr<Attachment> m_shared;
};

} // namespace dravik::testing
