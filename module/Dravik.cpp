// The library's one exported entry.

#include "module/ShowForm.h"

#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t ShowForm()
{
    return dravik::showForm();
}
