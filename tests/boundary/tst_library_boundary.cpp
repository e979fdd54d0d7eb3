// A Qt program with its own application object and window calls the real
// library through its exported entry.

#include <dravik/Dravik.h>

#include <QApplication>
#include <QLibrary>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace {

using ShowFormEntry = decltype(&ShowForm);

// Runs `whileShown` once the library's modal window is up.
void whenModalWindowShows(std::function<void(QWidget *)> whileShown)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, whileShown] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            whileShown(modal);
        }
    });
    poll->start(10);
}

} // namespace

class LibraryBoundaryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_library.setFileName(QStringLiteral(DRAVIK_LIBRARY));
        QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
        m_showForm = reinterpret_cast<ShowFormEntry>(m_library.resolve("ShowForm"));
        QVERIFY(m_showForm);
    }

    void hostWindowIsDisabledWhileTheWindowRuns()
    {
        QWidget hostWindow;
        hostWindow.setWindowTitle(QStringLiteral("host"));
        hostWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hostWindow));
        QCoreApplication *hostApplication = QCoreApplication::instance();

        bool disabledWhileShown = false;
        whenModalWindowShows([&](QWidget *modal) {
            disabledWhileShown = !hostWindow.isEnabled();
            modal->close();
        });
        QCOMPARE(m_showForm(), 0);

        QVERIFY(disabledWhileShown);
        QVERIFY(hostWindow.isEnabled());
        QCOMPARE(QCoreApplication::instance(), hostApplication);
    }

    void quittingTheApplicationEndsTheWindowWithCancel()
    {
        // The host calls the library from within its own event loop, as a
        // menu command would; telling the application to quit ends the
        // window too.
        std::int32_t result = 1;
        QPointer<QWidget> window;
        whenModalWindowShows([&](QWidget *modal) {
            window = modal;
            QCoreApplication::quit();
        });
        QTimer::singleShot(0, [&] { result = m_showForm(); });
        QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(result, 0);
        QVERIFY(window.isNull());
    }

    void cleanupTestCase() { QVERIFY(m_library.unload()); }

private:
    QLibrary m_library;
    ShowFormEntry m_showForm = nullptr;
};

QTEST_MAIN(LibraryBoundaryTest)
#include "tst_library_boundary.moc"
