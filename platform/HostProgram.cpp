#include "platform/HostProgram.h"

#include <QFile>
#include <QFileInfo>

namespace dravik {

namespace {

QString hostProgramFile() { return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")); }

} // namespace

QByteArray hostProgramPath() { return hostProgramFile().toLocal8Bit(); }

QString hostProgramDirectory()
{
    const QString file = hostProgramFile();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

} // namespace dravik
