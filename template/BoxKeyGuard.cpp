#include "template/BoxKeyGuard.h"

#include "platform/XServerClock.h"
#include "template/BoxOpening.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

namespace dravik {

namespace {

// How long a box is on screen before a key pressed can be an answer to it.
constexpr int settleMs = 500;

bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

// Whether server time `time` comes before `other`; the clock wraps round
// every 2^32 ms, so the nearer way round counts.
bool before(quint32 time, quint32 other) { return static_cast<qint32>(time - other) < 0; }

} // namespace

BoxKeyGuard::BoxKeyGuard(QWidget *window) : QObject(window), m_window(window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_serverClock = std::make_unique<XServerClock>();
    qApp->installEventFilter(this);
}

BoxKeyGuard::~BoxKeyGuard() = default;

bool BoxKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (isBoxOpening(watched, event) && watched != m_window) {
        noteBoxShown();
        return false;
    }
    if (!m_settling || !isKeyEvent(event->type()))
        return false;
    // The keys the program makes itself (the grid's Tab after an Enter, a
    // cell editor's copy) follow a key already let through. A shortcut's
    // check comes only with a key from the window system.
    if (!event->spontaneous() && event->type() != QEvent::ShortcutOverride)
        return false;
    if (!pressedTooSoon(*static_cast<QKeyEvent *>(event))) {
        m_settling = false;
        return false;
    }
    // Claimed, so that no shortcut acts on the key either.
    event->accept();
    return true;
}

void BoxKeyGuard::noteBoxShown()
{
    m_settling = true;
    m_keysCountFrom.reset();
    if (m_serverClock) {
        if (const std::optional<quint32> now = m_serverClock->now())
            m_keysCountFrom = *now + settleMs;
    }
    m_sinceShown.start();
}

bool BoxKeyGuard::pressedTooSoon(const QKeyEvent &key)
{
    if (m_keysCountFrom)
        return before(static_cast<quint32>(key.timestamp()), *m_keysCountFrom);
    return !m_sinceShown.hasExpired(settleMs);
}

} // namespace dravik
