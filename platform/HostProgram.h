#pragma once

#include <QByteArray>

namespace dravik {

// The path of the running program's executable, as the operating system
// knows it, before any application object exists to ask; empty when it
// cannot be found.
QByteArray hostProgramPath();

} // namespace dravik
