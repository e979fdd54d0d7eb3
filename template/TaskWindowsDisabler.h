#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace dravik {

// While a modal window runs, the caller's other top-level windows are
// disabled, and enabled again afterwards (those that were enabled before).
class TaskWindowsDisabler {
public:
    explicit TaskWindowsDisabler(const QWidget *modalWindow);
    ~TaskWindowsDisabler();
    TaskWindowsDisabler(const TaskWindowsDisabler &) = delete;
    TaskWindowsDisabler &operator=(const TaskWindowsDisabler &) = delete;

private:
    QList<QPointer<QWidget>> m_disabled;
};

} // namespace dravik
