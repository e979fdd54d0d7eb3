/*
 * Runs a callback, then restores the SIGINT and SIGTERM dispositions that were in force before it,
 * undoing handlers installed meanwhile.
 */
#include "platform/HostSignalHandling.h"

#include <signal.h>

#include <array>

namespace dravik {

namespace {

constexpr std::array keptSignals{SIGINT, SIGTERM};

// The dispositions as found, put back when the call returns or throws.
class SavedDispositions {
public:
    SavedDispositions()
    {
        // With a null new action, sigaction only reports the current one.
        for (std::size_t i = 0; i < keptSignals.size(); ++i)
            sigaction(keptSignals[i], nullptr, &m_found[i]);
    }
    ~SavedDispositions()
    {
        for (std::size_t i = 0; i < keptSignals.size(); ++i)
            sigaction(keptSignals[i], &m_found[i], nullptr);
    }
    SavedDispositions(const SavedDispositions &) = delete;
    SavedDispositions &operator=(const SavedDispositions &) = delete;

private:
    // Whole structures are kept, so handler flags and masks come back too.
    std::array<struct sigaction, keptSignals.size()> m_found{};
};

} // namespace

void keepHostSignalHandling(const std::function<void()> &call)
{
    const SavedDispositions saved;
    call();
}

} // namespace dravik
