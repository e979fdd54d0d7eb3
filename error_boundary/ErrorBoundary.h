#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace dravik {

// The text of the error message box: the message, with "." appended when its
// last character sorts after "." (so sentences end once, and "1 record." keeps
// its own full stop).
QString errorBoxText(const QString &message);

// The one place that turns an exception into what the user sees: a
// SilentAbort shows nothing; any other exception shows the framework's error
// message box (caption: the application's display name, error icon, OK).
// Never throws.
void reportException(std::exception_ptr error) noexcept;

// Runs `action` and reports whatever it throws through reportException.
// Every Qt event handler and slot of ours, and the library boundary, goes
// through here, so no exception ever crosses into Qt or the host.
// Returns true when the action finished without an exception.
template <typename Action>
bool guarded(Action &&action) noexcept
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

} // namespace dravik
