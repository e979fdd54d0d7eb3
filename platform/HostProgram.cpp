/*
 * Resolves the /proc/self/exe link and returns its target in the local 8-bit encoding.
 */
#include "platform/HostProgram.h"

#include <QFile>

namespace dravik {

QByteArray hostProgramPath() { return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit(); }

} // namespace dravik
