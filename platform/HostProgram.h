#pragma once

#include <QByteArray>
#include <QString>

namespace dravik {

// The path of the running program's executable, as the operating system
// knows it, before any application object exists to ask; empty when it
// cannot be found.
QByteArray hostProgramPath();

// The directory of that executable, also before any application object
// exists; empty when it cannot be found.
QString hostProgramDirectory();

} // namespace dravik
