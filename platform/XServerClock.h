#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>

namespace dravik {

// The clock the X server of $DISPLAY (the display Qt's xcb platform uses)
// stamps its input events with: milliseconds, wrapping round at 2^32, the
// time a key event carries. It is read on a connection of its own, by
// changing a property of a window of its own and taking the time the server
// puts on the notification of that change.
class XServerClock {
public:
    XServerClock();
    ~XServerClock();
    XServerClock(const XServerClock &) = delete;
    XServerClock &operator=(const XServerClock &) = delete;

    // The server's time now; none when the display cannot be reached or
    // does not answer within a second (the caller then has no server time).
    std::optional<quint32> now();

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace dravik
