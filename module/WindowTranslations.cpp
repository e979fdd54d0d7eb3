#include "module/WindowTranslations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>

namespace dravik {

namespace {

// Installing or removing a translator tells the application, and through it
// every window of the host, that the language changed; the host's windows
// would then translate themselves again with ours in front of its own. Held
// back here, that notice reaches no one: the window is built after ours are
// in and destroyed before they go.
class LanguageChangeHold : public QObject {
public:
    LanguageChangeHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~LanguageChangeHold() override { QCoreApplication::instance()->removeEventFilter(this); }
    LanguageChangeHold(const LanguageChangeHold &) = delete;
    LanguageChangeHold &operator=(const LanguageChangeHold &) = delete;

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        return event->type() == QEvent::LanguageChange && receiver == QCoreApplication::instance();
    }
};

} // namespace

WindowTranslations::WindowTranslations()
{
    // The window's translations are built into the library; Qt's come with
    // Qt, in the language the window's were found for.
    if (!m_window.load(QLocale::system(), QStringLiteral("dravik"), QStringLiteral("_"),
                       QStringLiteral(":/dravik/translations")))
        return;
    const bool qtFound = m_qt.load(QLocale(m_window.language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const LanguageChangeHold hold;
    m_windowInstalled = QCoreApplication::installTranslator(&m_window);
    if (qtFound)
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
}

WindowTranslations::~WindowTranslations()
{
    const LanguageChangeHold hold;
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
    if (m_windowInstalled)
        QCoreApplication::removeTranslator(&m_window);
}

} // namespace dravik
