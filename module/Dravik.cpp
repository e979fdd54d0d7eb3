// The library's one exported entry, declared in the public header.

#include <dravik/Dravik.h>

#include "module/ShowForm.h"

std::int32_t ShowForm() { return dravik::showForm(); }
