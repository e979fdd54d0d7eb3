// No Qt GUI header here: xcb's and X11's macros clash with Qt's names.
#include "platform/DisplayCheck.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>

namespace dravik {

namespace {

// Qt's platform plugin for this process: QT_QPA_PLATFORM, else X11 (xcb).
QByteArray platformName()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const qsizetype options = platform.indexOf(':');
    return options < 0 ? platform : platform.left(options);
}

QString x11Problem()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("no usable display: DISPLAY is not set");
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error != 0)
        return QStringLiteral("no usable display: cannot connect to X display \"%1\"")
            .arg(QString::fromLocal8Bit(display));
    return {};
}

} // namespace

DisplayCheck::DisplayCheck()
{
    const QByteArray platform = platformName();
    if (platform.isEmpty() || platform == "xcb")
        m_reason = x11Problem();
}

} // namespace dravik
