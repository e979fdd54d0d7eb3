#pragma once

#include <functional>

namespace dravik {

// Runs `call`, then gives the interrupt and termination signals (Ctrl+C, the
// end of the user's session) back the handling the process had before it:
// whatever the call installed for them is gone again, and the host's own
// handler, its choice to ignore them, or the default end of the process
// holds as before. For the GUI thread, one call at a time: the handling of a
// signal belongs to the whole process.
void keepHostSignalHandling(const std::function<void()> &call);

} // namespace dravik
