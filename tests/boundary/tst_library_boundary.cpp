// A Qt program with its own application object and window calls the real
// library through its exported entry.

#include <dravik/Dravik.h>

#include <QApplication>
#include <QFontInfo>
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
        // Before any window was shown: what the process had of its own.
        m_substitutions = QFont::substitutions();
        m_arialFace = QFontInfo(QFont(QStringLiteral("Arial"))).family();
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

    void hostFontsAreLeftAlone()
    {
        // A host with a font of its own: the window's fonts are its own
        // business, before, while and after it is shown.
        const QFont original = QApplication::font();
        QFont hostFont(QStringLiteral("DejaVu Serif"));
        hostFont.setPointSize(13);
        QApplication::setFont(hostFont);
        QWidget hostWindow;
        hostWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hostWindow));

        bool unchangedWhileShown = false;
        whenModalWindowShows([&](QWidget *modal) {
            unchangedWhileShown = QApplication::font() == hostFont && hostWindow.font() == hostFont &&
                QFont::substitutions() == m_substitutions;
            modal->close();
        });
        QCOMPARE(m_showForm(), 0);

        QVERIFY(unchangedWhileShown);
        QCOMPARE(QApplication::font(), hostFont);
        QCOMPARE(hostWindow.font(), hostFont);
        QCOMPARE(QFont::substitutions(), m_substitutions);
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), m_arialFace);
        QApplication::setFont(original);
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
    QStringList m_substitutions;
    QString m_arialFace;
};

QTEST_MAIN(LibraryBoundaryTest)
#include "tst_library_boundary.moc"
