// No Qt GUI header here: xcb's and X11's macros clash with Qt's names.
#include "platform/XServerClock.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>

namespace dravik {

namespace {

constexpr int answerWithinMs = 1000;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

struct XServerClock::Connection {
    xcb_connection_t *connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;

    Connection()
    {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty())
            return;
        connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(connection) != 0)
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (!screen)
            return;
        // Never mapped: nobody sees it, and only this connection hears of
        // its property changes.
        window = xcb_generate_id(connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        property = internAtom(connection, "_DRAVIK_SERVER_TIME");
    }

    ~Connection()
    {
        if (connection)
            xcb_disconnect(connection);
    }

    bool usable() const
    {
        return connection && xcb_connection_has_error(connection) == 0 && window != XCB_WINDOW_NONE &&
            property != XCB_ATOM_NONE;
    }

    // The time of the notification of our own property change, waited for
    // until `deadline`.
    std::optional<quint32> awaitChange(const QDeadlineTimer &deadline)
    {
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                std::optional<quint32> time;
                if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                    if (change->window == window && change->atom == property)
                        time = change->time;
                }
                std::free(event);
                if (time)
                    return time;
            }
            if (xcb_connection_has_error(connection) != 0 || deadline.hasExpired())
                return std::nullopt;
            pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&readable, 1, static_cast<int>(deadline.remainingTime()));
        }
    }
};

XServerClock::XServerClock() = default;

XServerClock::~XServerClock() = default;

std::optional<quint32> XServerClock::now()
{
    if (!m_connection)
        m_connection = std::make_unique<Connection>();
    if (!m_connection->usable())
        return std::nullopt;
    // Appending nothing changes nothing but still makes the server say, on
    // its clock, when it did.
    xcb_change_property(m_connection->connection, XCB_PROP_MODE_APPEND, m_connection->window, m_connection->property,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_connection->connection);
    return m_connection->awaitChange(QDeadlineTimer(answerWithinMs));
}

} // namespace dravik
