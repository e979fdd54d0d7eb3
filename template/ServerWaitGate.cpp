#include "template/ServerWaitGate.h"

#include "skinned_controls/SkinWaitNotice.h"
#include "template/BoxOpening.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWidget>

namespace dravik {

namespace {

// A wait shorter than this shows only the busy pointer.
constexpr int noticeDelayMs = 1000;

QString noticeText(ServerWaitSource::Activity activity)
{
    switch (activity) {
    case ServerWaitSource::Activity::Connecting:
        return ServerWaitGate::tr("Connecting to the database server…");
    case ServerWaitSource::Activity::Working:
        break;
    }
    return ServerWaitGate::tr("Waiting for the database server…");
}

bool isMouseInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

ServerWaitGate::ServerWaitGate(QWidget *window, const MessageLook &look)
    : QObject(window), m_window(window), m_notice(new SkinWaitNotice(window, look))
{
    m_noticeDelay.setSingleShot(true);
    m_noticeDelay.setInterval(noticeDelayMs);
    connect(&m_noticeDelay, &QTimer::timeout, this, [this] { m_notice->showText(noticeText(m_activity)); });
    connect(m_notice, &SkinWaitNotice::giveUpRequested, this, [this] { giveUp(ServerWaitSource::GiveUp::Report); });
}

ServerWaitGate::~ServerWaitGate()
{
    if (m_holding)
        qApp->removeEventFilter(this);
    if (m_waits > 0)
        QGuiApplication::restoreOverrideCursor();
}

void ServerWaitGate::follow(ServerWaitSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (!source)
        return;
    connect(source, &ServerWaitSource::waitStarted, this, &ServerWaitGate::beginWait);
    connect(source, &ServerWaitSource::waitFinished, this, &ServerWaitGate::endWait);
}

void ServerWaitGate::beginWait(ServerWaitSource::Activity activity)
{
    if (m_waits++ > 0)
        return;
    m_activity = activity;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    startHolding();
    m_noticeDelay.start();
}

void ServerWaitGate::endWait()
{
    if (m_waits == 0 || --m_waits > 0)
        return;
    m_noticeDelay.stop();
    if (m_notice->isVisible()) {
        m_notice->hide();
        // Without a window manager nobody else hands the keyboard back.
        if (m_window->isVisible())
            m_window->activateWindow();
    }
    QGuiApplication::restoreOverrideCursor();
    if (m_closeAfterwards) {
        m_closeAfterwards = false;
        dropHeldKeys();
        QMetaObject::invokeMethod(m_window, &QWidget::close, Qt::QueuedConnection);
    }
    // The action that waited is still running: the held keys wait for it to
    // end, which is when the event loop next runs.
    if (!m_heldKeys.empty())
        QMetaObject::invokeMethod(this, &ServerWaitGate::releaseHeldKeys, Qt::QueuedConnection);
    stopHoldingWhenDone();
}

void ServerWaitGate::giveUp(ServerWaitSource::GiveUp how)
{
    if (m_source && m_waits > 0)
        m_source->giveUp(how);
}

void ServerWaitGate::startHolding()
{
    if (m_holding)
        return;
    qApp->installEventFilter(this);
    m_holding = true;
}

void ServerWaitGate::stopHoldingWhenDone()
{
    if (!m_holding || m_waits > 0 || !m_heldKeys.empty() || m_releasing)
        return;
    qApp->removeEventFilter(this);
    m_holding = false;
}

void ServerWaitGate::dropHeldKeys() { m_heldKeys.clear(); }

void ServerWaitGate::releaseHeldKeys()
{
    // A wait begun by a released key ends by posting this again; the loop
    // below goes on with what was held meanwhile, in order.
    if (m_waits > 0 || m_releasing)
        return;
    m_releasing = true;
    while (!m_heldKeys.empty()) {
        // As between keys typed one after another, what the last key left
        // for later (a cell editor's commit, a focus change) is done before
        // the next one arrives.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (m_heldKeys.empty())
            break;
        const std::unique_ptr<QKeyEvent> key = std::move(m_heldKeys.front());
        m_heldKeys.pop_front();
        QWidget *target = m_window->focusWidget() ? m_window->focusWidget() : m_window;
        m_released = key.get();
        QCoreApplication::sendEvent(target, key.get());
        m_released = nullptr;
    }
    m_releasing = false;
    stopHoldingWhenDone();
}

bool ServerWaitGate::belongsToNotice(const QObject *object) const
{
    for (; object; object = object->parent()) {
        if (object == m_notice)
            return true;
    }
    return false;
}

bool ServerWaitGate::eventFilter(QObject *watched, QEvent *event)
{
    if (isBoxOpening(watched, event)) {
        dropHeldKeys();
        stopHoldingWhenDone();
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A released key and the keys its handling passes on (the grid
        // hands a key to its editor as a key of its own) go through.
        if (event == m_released || (m_releasing && m_waits == 0))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && m_waits > 0 && m_notice->isVisible()) {
            giveUp(ServerWaitSource::GiveUp::Report);
            return true;
        }
        m_heldKeys.emplace_back(key->clone());
        return true;
    }
    case QEvent::ShortcutOverride:
        // Claimed for the key press that follows, so that no shortcut acts on
        // a key that is held.
        event->accept();
        return true;
    case QEvent::KeyRelease:
        return true;
    case QEvent::Close:
        if (watched != m_window || m_waits == 0)
            return false;
        event->ignore();
        m_closeAfterwards = true;
        giveUp(ServerWaitSource::GiveUp::Silently);
        return true;
    default:
        if (isMouseInput(event->type()))
            return !belongsToNotice(watched);
        return false;
    }
}

} // namespace dravik
