#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace dravik {

// Gives one ShowForm call a GUI application object: the host's own when it
// has one, else one created here and destroyed with this scope. The host's C
// locale is left as it was (creating an application object resets it).
class ApplicationScope {
public:
    // `beforeCreating` runs once an application object is known to be at
    // hand (the host's, or one the display allows), before one is created
    // here: what it begins goes on while the object is created.
    explicit ApplicationScope(const std::function<void()> &beforeCreating);
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope &) = delete;
    ApplicationScope &operator=(const ApplicationScope &) = delete;

    // False when there is no application object and no display to create one
    // on; the reason has been written to standard error.
    bool usable() const { return m_usable; }

private:
    // The application object keeps references to these: they must outlive it.
    QByteArray m_programPath;
    int m_argc = 1;
    char *m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_created;
    bool m_usable = true;
};

} // namespace dravik
