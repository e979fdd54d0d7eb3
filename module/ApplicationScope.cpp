#include "module/ApplicationScope.h"

#include "platform/DisplayCheck.h"
#include "platform/HostProgram.h"

#include <QApplication>

#include <clocale>
#include <cstdio>

namespace dravik {

namespace {

class CLocaleKeeper {
public:
    // A null locale only queries. The name is copied because a later setlocale call may overwrite
    // the returned string.
    CLocaleKeeper() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~CLocaleKeeper() { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

} // namespace

ApplicationScope::ApplicationScope(const std::function<void()> &beforeCreating)
{
    if (QCoreApplication::instance()) {
        m_usable = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
        if (m_usable)
            beforeCreating();
        else
            std::fprintf(stderr, "Dravik: the host's application object is not a GUI application\n");
        return;
    }
    const DisplayCheck display;
    if (!display.usable()) {
        std::fprintf(stderr, "Dravik: %s\n", display.reason().toLocal8Bit().constData());
        m_usable = false;
        return;
    }
    // The application's name, and so the caption of the error message box,
    // is taken from the host's executable.
    m_programPath = hostProgramPath();
    if (m_programPath.isEmpty())
        m_programPath = "dravik";
    m_argv[0] = m_programPath.data();
    beforeCreating();
    const CLocaleKeeper locale;
    m_created = std::make_unique<QApplication>(m_argc, m_argv);
}

ApplicationScope::~ApplicationScope()
{
    const CLocaleKeeper locale;
    // Reset explicitly so that destruction happens before the locale is restored.
    m_created.reset();
}

} // namespace dravik
