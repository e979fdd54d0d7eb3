#include "platform/LibraryPin.h"

#include <dlfcn.h>

namespace dravik {

void LibraryPin::keepLoaded() noexcept
{
    // Found by an address inside it, so a program that links the code in
    // pins itself, which changes nothing. Loading the file again with
    // NODELETE marks it never to be unloaded; NOLOAD only finds it.
    Dl_info self{};
    if (dladdr(reinterpret_cast<void *>(&LibraryPin::keepLoaded), &self) == 0 || !self.dli_fname)
        return;
    // The handle is kept on purpose: the library is to stay.
    dlopen(self.dli_fname, RTLD_NOW | RTLD_NODELETE | RTLD_NOLOAD);
}

} // namespace dravik
