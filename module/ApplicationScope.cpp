#include "module/ApplicationScope.h"

#include "module/DisplayCheck.h"

#include <QApplication>
#include <QFile>

#include <clocale>
#include <cstdio>

namespace dravik {

namespace {

// The host's executable: the application's name, and so the caption of the
// error message box, is taken from it.
QByteArray hostProgramPath()
{
    const QByteArray path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
    return path.isEmpty() ? QByteArray("dravik") : path;
}

class CLocaleKeeper {
public:
    CLocaleKeeper() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~CLocaleKeeper() { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

} // namespace

ApplicationScope::ApplicationScope()
{
    if (QCoreApplication::instance()) {
        m_usable = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
        if (!m_usable)
            std::fprintf(stderr, "Dravik: the host's application object is not a GUI application\n");
        return;
    }
    const DisplayCheck display;
    if (!display.usable()) {
        std::fprintf(stderr, "Dravik: %s\n", display.reason().toLocal8Bit().constData());
        m_usable = false;
        return;
    }
    m_programPath = hostProgramPath();
    m_argv[0] = m_programPath.data();
    const CLocaleKeeper locale;
    m_created = std::make_unique<QApplication>(m_argc, m_argv);
}

ApplicationScope::~ApplicationScope()
{
    const CLocaleKeeper locale;
    m_created.reset();
}

} // namespace dravik
