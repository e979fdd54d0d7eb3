#pragma once

#include <QTranslator>

namespace dravik {

// The window's own texts, and Qt's (the cell editor's context menu), in the
// language of the host's locale for as long as this scope lives: Traditional
// Chinese under zh_TW, English otherwise. The host's translators stay
// installed and its windows are not told of a language change, so their
// texts are as they were while the window runs and after it.
class WindowTranslations {
public:
    WindowTranslations();
    ~WindowTranslations();
    WindowTranslations(const WindowTranslations &) = delete;
    WindowTranslations &operator=(const WindowTranslations &) = delete;

private:
    QTranslator m_window;
    QTranslator m_qt;
    bool m_windowInstalled = false;
    bool m_qtInstalled = false;
};

} // namespace dravik
