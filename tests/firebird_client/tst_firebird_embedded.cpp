// A plain file path as the database string opens the database in this
// process, without a server: the same objects work on it.

#include "support/TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace dravik;
using namespace dravik::testing;

class FirebirdEmbeddedTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_directory.isValid());
        // Encoded as the system encodes file names, because both the isql script and the login
        // take the path as bytes.
        m_path = QFile::encodeName(m_directory.filePath(QStringLiteral("embedded.fdb")));
        QProcess isql;
        // With -bail isql stops at the first error and exits with a failure code, which the exit
        // code check below relies on.
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-quiet"), QStringLiteral("-bail")});
        QVERIFY2(isql.waitForStarted(), "isql-fb (firebird3.0-utils) is needed to create the database");
        isql.write("create database '" + m_path + "' user SYSDBA;\ncommit;\n");
        // End of input is what makes isql finish; without it waitForFinished would run into its
        // timeout.
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished());
        QVERIFY2(isql.exitCode() == 0, isql.readAllStandardError().constData());
    }

    void committedRowsReadBackThroughAnotherAttachment()
    {
        const auto client = FirebirdClient::load(TestDatabase::libraryName());
        LoginParameters login;
        login.database = m_path;
        login.user = "SYSDBA";

        Attachment writer(client, login);
        {
            // The table is created and committed in a transaction of its own, so that the insert
            // prepared afterwards finds it.
            Transaction transaction(writer, {});
            Statement(writer, transaction, "create table TRACKS (V char(4))").execute(transaction);
            transaction.commit();
        }
        Transaction transaction(writer, {});
        Statement insert(writer, transaction, "insert into TRACKS values (?)");
        insert.execute(transaction, {QByteArray("AB")});
        QCOMPARE(insert.rowsAffected(), 1);
        // The reader has a separate attachment and transaction, so it sees the row only once this
        // has committed.
        transaction.commit();

        Attachment reader(client, login);
        Transaction reading(reader, {});
        // V is char(4), so the two bytes AB come back padded with two blanks.
        QCOMPARE(rowsOf(reader, reading, "select V from TRACKS"), QList<QByteArrayList>{{"AB  "}});
    }

private:
    QTemporaryDir m_directory;
    QByteArray m_path;
};

QTEST_GUILESS_MAIN(FirebirdEmbeddedTest)
#include "tst_firebird_embedded.moc"
