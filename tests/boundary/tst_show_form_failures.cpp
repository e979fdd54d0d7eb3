// ShowForm when the window cannot be built: the error message box tells why,
// ShowForm gives 0, and no window is left.

#include "invoice_track/FrmDravik.h"
#include "module/ShowForm.h"
#include "support/ModalDriver.h"
#include "support/TestServer.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace dravik;
using dravik::testing::TestServer;
using dravik::testing::whenModal;

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // Truncating drops earlier content, and the QFile destructor closes the file, so the text is
    // written out by the time this returns.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text);
}

bool anyWindowLeft()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TFormDravik *>(widget))
            return true;
    }
    return false;
}

} // namespace

// Each data row gets its own temporary directory for the settings, so neither the user's real
// settings nor an earlier row's files play a part.
class ShowFormFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Must come before the QSettings below is constructed, since setPath() affects only
        // objects created after it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->filePath(QStringLiteral("user")));
        // Being local, it writes its values out when init() ends, before the test body runs.
        QSettings perUser(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Borland"),
                          QStringLiteral("DBExpress"));
        // Names a file that does not exist yet; the test writes it only for rows that bring
        // connections.
        perUser.setValue(QStringLiteral("Connection Registry File"), path("dbxconnections.ini"));
        perUser.setValue(QStringLiteral("Driver Registry File"), path("dbxdrivers.ini"));
        writeFile(path("dbxdrivers.ini"), "[Interbase]\nLibraryName=libsqlib.so\nVendorLib=libfbclient.so.2\n");
    }
    void cleanup() { m_dir.reset(); }

    void buildingFailureIsShownAndNoWindowRemains_data()
    {
        const TestServer server = TestServer::fromEnvironment();
        QTest::addColumn<QByteArray>("connections"); // null: no file
        QTest::addColumn<QString>("message");        // %1: the connections file's path

        // Rows are built before init() has made a directory, so the path can only be filled in
        // later, through %1.
        QTest::newRow("no settings file") << QByteArray() << "Driver/Connection Registry File '%1' not found.";
        QTest::newRow("no database") << QByteArray("[Norvane]\nDriverName=Interbase\n") << "Missing Database property.";
        // Names the test server's real database, so the wrong password is the only thing left to
        // fail.
        QTest::newRow("login refused")
            << QByteArray("[Norvane]\nDriverName=Interbase\nDatabase=" + server.databaseString() +
                          "\nUser_Name=SYSDBA\nPassword=not-the-password\n")
            << "Your user name and password are not defined. Ask your database administrator to set up a "
               "Firebird login.";
        // The login is right here and the path is not. With port 3050 the Database value would end
        // in "/3050:/nowhere/none.fdb".
        QTest::newRow("no such database")
            << QByteArray("[Norvane]\nDriverName=Interbase\nDatabase=127.0.0.1/" + QByteArray::number(server.port()) +
                          ":/nowhere/none.fdb\nUser_Name=SYSDBA\nPassword=" + server.password() + "\n")
            << "I/O error during \"open\" operation for file \"/nowhere/none.fdb\"\nError while trying to open "
               "file\nNo such file or directory.";
    }

    void buildingFailureIsShownAndNoWindowRemains()
    {
        QFETCH(QByteArray, connections);
        QFETCH(QString, message);
        // Tests for null, not empty: a null array means that the file must not exist at all.
        if (!connections.isNull())
            writeFile(path("dbxconnections.ini"), connections);

        QString shown;
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Set up before showForm(), which stays blocked by the box until its OK button is clicked.
        whenModal<QMessageBox>([&](QMessageBox *box) {
            shown = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(showForm(), 0);
        // A message without %1 passes through arg() with its text unchanged, so one comparison
        // serves all rows.
        QCOMPARE(shown, message.arg(path("dbxconnections.ini")));
        QCOMPARE(caption, QApplication::applicationDisplayName());
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(!anyWindowLeft());
    }

private:
    // Usable only between init() and cleanup(), while m_dir is set.
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(ShowFormFailuresTest)
#include "tst_show_form_failures.moc"
