/*
 * Construction disables the visible, enabled top-level windows other than the given one and
 * remembers them; destruction enables those that still exist, so the object's lifetime must span
 * the modal run.
 */
#include "template/TaskWindowsDisabler.h"

#include <QApplication>

namespace dravik {

TaskWindowsDisabler::TaskWindowsDisabler(const QWidget *modalWindow)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == modalWindow || !window->isVisible() || !window->isEnabled())
            continue;
        window->setEnabled(false);
        m_disabled.append(window);
    }
}

TaskWindowsDisabler::~TaskWindowsDisabler()
{
    for (const QPointer<QWidget> &window : m_disabled) {
        if (window)
            window->setEnabled(true);
    }
}

} // namespace dravik
