// The connection's thread converts and compares in the C locale the process
// had when the thread was made, whatever the process's locale is meanwhile:
// the window's login runs while the application object is created, which
// sets the process's locale from the environment for a moment.

#include "data/ConnectionWorker.h"

#include <QTest>

#include <clocale>
#include <langinfo.h>

using namespace dravik;

namespace {

// The character set the calling thread's C locale converts with.
QByteArray codeSetHere() { return QByteArray(nl_langinfo(CODESET)); }

class ProcessLocale {
public:
    explicit ProcessLocale(const char *name) : m_saved(std::setlocale(LC_ALL, nullptr)) { set(name); }
    ~ProcessLocale() { std::setlocale(LC_ALL, m_saved.constData()); }
    ProcessLocale(const ProcessLocale &) = delete;
    ProcessLocale &operator=(const ProcessLocale &) = delete;
    static void set(const char *name) { QVERIFY(std::setlocale(LC_ALL, name)); }

private:
    QByteArray m_saved;
};

} // namespace

class ConnectionWorkerLocaleTest : public QObject {
    Q_OBJECT
private slots:
    void theWorkerKeepsTheLocaleItWasMadeIn_data()
    {
        QTest::addColumn<QByteArray>("madeIn");
        QTest::addColumn<QByteArray>("meanwhile");
        QTest::newRow("made in C, the process set to UTF-8") << QByteArray("C") << QByteArray("C.UTF-8");
        QTest::newRow("made in UTF-8, the process set to C") << QByteArray("C.UTF-8") << QByteArray("C");
    }
    void theWorkerKeepsTheLocaleItWasMadeIn()
    {
        QFETCH(QByteArray, madeIn);
        QFETCH(QByteArray, meanwhile);
        const ProcessLocale process(madeIn.constData());
        const QByteArray expected = codeSetHere();
        ConnectionWorker worker;
        ProcessLocale::set(meanwhile.constData());
        QVERIFY(codeSetHere() != expected);

        QByteArray seen;
        const auto call = worker.start([&seen] { seen = codeSetHere(); });
        QVERIFY(call->waitFor(5000));
        call->rethrow();
        QCOMPARE(seen, expected);
    }
};

QTEST_GUILESS_MAIN(ConnectionWorkerLocaleTest)
#include "tst_connection_worker_locale.moc"
