#pragma once

#include <cstdint>

namespace dravik {

// Builds the invoice track window, runs it modally and destroys it.
// Returns -1 when the window ended with the OK result, 0 otherwise; a
// failure is shown to the user (or, with no display, written to standard
// error) and gives 0. Never throws.
std::int32_t showForm() noexcept;

} // namespace dravik
