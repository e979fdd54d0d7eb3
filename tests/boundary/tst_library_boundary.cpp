// A Qt program with its own application object and window calls the real
// library through its exported entry.

#include <dravik/Dravik.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QLibrary>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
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

// A host window that translates itself, as hosts do, whenever it is told
// the language changed, and counts how often that was.
class TranslatedHostWindow : public QWidget {
public:
    TranslatedHostWindow() : title(new QLabel(this)), buttons(new QDialogButtonBox(QDialogButtonBox::Cancel, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(title);
        layout->addWidget(buttons);
        translate();
    }

    // What the clerk reads in the host: its own text and Qt's.
    QStringList texts() const { return {title->text(), buttons->button(QDialogButtonBox::Cancel)->text()}; }

    QLabel *title;
    QDialogButtonBox *buttons;
    int languageChanges = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++languageChanges;
            translate();
        }
        QWidget::changeEvent(event);
    }

private:
    void translate() { title->setText(QCoreApplication::translate("HostWindow", "Invoices")); }
};

bool chineseLocale() { return qEnvironmentVariable("LANG").startsWith(QLatin1String("zh_TW")); }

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

    void hostTranslationIsLeftAlone()
    {
        // A host in German, Qt's texts included; the window speaks the
        // clerk's language from its own library, and the host's texts and
        // translation are as they were while it runs and after.
        QTranslator hostTranslation;
        QVERIFY(hostTranslation.load(QStringLiteral(":/host/host_de.qm")));
        QVERIFY(QCoreApplication::installTranslator(&hostTranslation));
        TranslatedHostWindow hostWindow;
        hostWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hostWindow));
        QCoreApplication::processEvents();
        hostWindow.languageChanges = 0;
        const QStringList hostTexts{QStringLiteral("Rechnungen"), QStringLiteral("Abbrechen")};
        QCOMPARE(hostWindow.texts(), hostTexts);
        const QString qtCopy = QCoreApplication::translate("QLineEdit", "&Copy");
        QCOMPARE(qtCopy, QStringLiteral("&Kopieren"));

        QStringList textsWhileShown;
        QString hostTranslatedWhileShown;
        int changesWhileShown = -1;
        QString windowTip;
        whenModalWindowShows([&](QWidget *modal) {
            textsWhileShown = hostWindow.texts();
            hostTranslatedWhileShown = QCoreApplication::translate("HostWindow", "Invoices");
            changesWhileShown = hostWindow.languageChanges;
            windowTip = modal->findChild<QWidget *>(QStringLiteral("sysMenuButton"))->toolTip();
            modal->close();
        });
        QCOMPARE(m_showForm(), 0);
        QCoreApplication::processEvents();

        QCOMPARE(windowTip, chineseLocale() ? QStringLiteral("系統功能表") : QStringLiteral("System menu"));
        QCOMPARE(textsWhileShown, hostTexts);
        QCOMPARE(hostTranslatedWhileShown, QStringLiteral("Rechnungen"));
        QCOMPARE(changesWhileShown, 0);
        QCOMPARE(hostWindow.texts(), hostTexts);
        QCOMPARE(hostWindow.languageChanges, 0);
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), qtCopy);
        QVERIFY(QCoreApplication::removeTranslator(&hostTranslation));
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
