#pragma once

#include "support/TestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace dravik::testing {

// A private Firebird server of one test program's own, apart from the suite's
// shared one, so that the test may stop it and start it again. It is started
// by scripts/lib/test-firebird in `directory` and always stopped through the
// same script (by the PID it recorded) when the guard goes, also when the
// test fails; a crashed test's server is stopped by the next start in the
// same directory or by CTest's cleanup of the fixture.
class OwnServer {
public:
    explicit OwnServer(QString directory) : m_directory(std::move(directory))
    {
        script(QStringLiteral("start"));
        m_running = true;
    }
    ~OwnServer()
    {
        try {
            stop();
        } catch (const std::exception &) {
            // Nothing better to do while going: the script itself kills a
            // server that ignores TERM.
        }
    }
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    TestServer server() const { return TestServer::fromDirectory(m_directory); }

    // The running server's process, for a test to stop and continue it.
    qint64 pid() const
    {
        QFile file(m_directory + QStringLiteral("/server.pid"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("the private server left no PID");
        return file.readAll().trimmed().toLongLong();
    }

    // Ends the server (TERM, then KILL after 5 s); the milliseconds it took.
    qint64 stop()
    {
        if (!m_running)
            return 0;
        m_running = false;
        return script(QStringLiteral("stop"));
    }
    // Starts it again with its port, password and databases; the
    // milliseconds until it accepted an attach.
    qint64 resume()
    {
        const qint64 took = script(QStringLiteral("resume"));
        m_running = true;
        return took;
    }

private:
    qint64 script(const QString &command) const
    {
        QElapsedTimer clock;
        clock.start();
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(DRAVIK_TEST_FIREBIRD_SCRIPT), {command, m_directory});
        // The script gives up on its own after 15 s of waiting for a start.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            throw std::runtime_error("test-firebird " + command.toStdString() + " failed");
        return clock.elapsed();
    }

    QString m_directory;
    bool m_running = false;
};

} // namespace dravik::testing
