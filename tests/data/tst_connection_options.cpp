// The driver options a connection's parameters set.

#include "data/ConnectionOptions.h"
#include "data/ParamList.h"

#include <QTest>

using namespace dravik;
using Isolation = TransactionOptions::Isolation;

// Lets an Isolation travel inside a QVariant, both as a row's expected value and in the hash of
// options read.
Q_DECLARE_METATYPE(Isolation)

class ConnectionOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row sets a single parameter and names the one option it should change. The expected
    // value is a QVariant because the options differ in type: numbers, flags, byte strings, text
    // and an enum.
    void parametersSetTheOptions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("dialect") << "SQLDialect"
                                 << "1"
                                 << "dialect" << QVariant(1);
        // The blanks around the value must be dropped, or the set's name would be passed on as "
        // UTF8 ".
        QTest::newRow("character set") << "ServerCharSet"
                                       << " UTF8 "
                                       << "characterSet" << QVariant(QByteArray("UTF8"));
        // Text that is no number falls back to 3, the same dialect as when the parameter is
        // absent.
        QTest::newRow("dialect unreadable") << "SQLDialect"
                                            << "three"
                                            << "dialect" << QVariant(3);
        // The value is spelled with a single "t" and has to be recognised in just that form.
        QTest::newRow("read committed") << "Interbase TransIsolation"
                                        << "ReadCommited"
                                        << "isolation" << QVariant::fromValue(Isolation::ReadCommitted);
        // The parameter's repeatable read corresponds to the Snapshot isolation of the transaction
        // options.
        QTest::newRow("repeatable read") << "Interbase TransIsolation"
                                         << "RepeatableRead"
                                         << "isolation" << QVariant::fromValue(Isolation::Snapshot);
        QTest::newRow("no wait") << "WaitOnLocks"
                                 << "False"
                                 << "waitOnLocks" << QVariant(false);
        // Truth values come in lower case here and capitalised in the commit row below; both must
        // give true.
        QTest::newRow("wait") << "WaitOnLocks"
                              << "true"
                              << "waitOnLocks" << QVariant(true);
        QTest::newRow("commit retaining") << "CommitRetain"
                                          << "True"
                                          << "commitRetain" << QVariant(true);
        QTest::newRow("plain commit") << "CommitRetain"
                                      << "False"
                                      << "commitRetain" << QVariant(false);
        QTest::newRow("blob size") << "BlobSize"
                                   << "200"
                                   << "blobSize" << QVariant(200);
        QTest::newRow("trim char") << "Trim Char"
                                   << "True"
                                   << "trimChar" << QVariant(true);
        // Read in base 16, "0404" is 0x404, or 1028 in decimal; reading it as a decimal number
        // would give 404 and fail.
        QTest::newRow("locale code is hexadecimal") << "LocaleCode"
                                                    << "0404"
                                                    << "localeCode" << QVariant(0x404u);
        // Four zeros give 0, the same value as a missing LocaleCode.
        QTest::newRow("default locale") << "LocaleCode"
                                        << "0000"
                                        << "localeCode" << QVariant(0u);
        QTest::newRow("error resource file") << "ErrorResourceFile"
                                             << " errors.txt "
                                             << "errorResourceFile" << QVariant(QStringLiteral("errors.txt"));
    }

    // Builds the options from a list with just the one parameter, then looks up the option the row
    // names, so one test body serves options of every type in the table.
    void parametersSetTheOptions()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, option);
        QFETCH(QVariant, expected);

        const ConnectionOptions options = ConnectionOptions::fromParams(ParamList{{key, value}});
        // The keys must match the names in the "option" column. A name without an entry yields an
        // invalid QVariant, which equals none of the expected values, so a new option needs an
        // entry here as well as a row.
        const QHash<QString, QVariant> read{
            {QStringLiteral("dialect"), options.dialect},
            {QStringLiteral("characterSet"), options.characterSet},
            {QStringLiteral("isolation"), QVariant::fromValue(options.transactions.isolation)},
            {QStringLiteral("waitOnLocks"), options.transactions.waitOnLocks},
            {QStringLiteral("commitRetain"), options.commitRetain},
            {QStringLiteral("blobSize"), options.blobSize},
            {QStringLiteral("trimChar"), options.trimChar},
            {QStringLiteral("localeCode"), options.localeCode},
            {QStringLiteral("errorResourceFile"), options.errorResourceFile},
        };
        QCOMPARE(read.value(option), expected);
    }

    // An empty parameter list must still give usable options: dialect 3, read committed, waiting
    // on locks, and a plain commit rather than a retaining one. The fallback for an unreadable
    // dialect above is this same default.
    void absentParametersKeepTheDriversDefaults()
    {
        const ConnectionOptions options = ConnectionOptions::fromParams({});
        QCOMPARE(options.dialect, 3);
        QCOMPARE(options.transactions.isolation, Isolation::ReadCommitted);
        QVERIFY(options.transactions.waitOnLocks);
        QVERIFY(!options.commitRetain);
        QVERIFY(!options.trimChar);
        QCOMPARE(options.localeCode, 0u);
    }
};

QTEST_GUILESS_MAIN(ConnectionOptionsTest)
#include "tst_connection_options.moc"
