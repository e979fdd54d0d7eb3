#pragma once

namespace dravik {

// Keeps the library this code is linked into loaded for the rest of the
// process, whoever unloads it: for a thread of it that may outlive its
// last user.
class LibraryPin {
public:
    static void keepLoaded() noexcept;
};

} // namespace dravik
