#pragma once

#include "data_aware/ServerWait.h"

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>

class QWidget;

namespace dravik {

class SkinWaitNotice;
struct MessageLook;

// Keeps a window usable while it waits on the server, without letting the
// user act in the middle of the action that waits:
// - the busy pointer shows from the start of every wait, and after a second
//   a notice says what is awaited and offers to give up (its button, or Esc
//   while it shows);
// - keys typed meanwhile are held, in order: once the action has ended they
//   reach the window as if typed then, unless a message box opened first
//   (an error, the duplicate warning), in which case they are dropped, so no
//   held Enter closes the box unseen and no later key edits the row being
//   corrected;
// - mouse presses outside the notice do nothing;
// - closing the window gives up silently, and closes it once the action
//   has ended.
// The window keeps painting: the waiting call runs the event loop.
class ServerWaitGate : public QObject {
    Q_OBJECT
public:
    ServerWaitGate(QWidget *window, const MessageLook &look);
    ~ServerWaitGate() override;

    // Watches the waits of `source` (the window's connection).
    void follow(ServerWaitSource *source);

    // The notice; hidden while no wait has lasted a second.
    SkinWaitNotice *notice() const { return m_notice; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginWait(ServerWaitSource::Activity activity);
    void endWait();
    void giveUp(ServerWaitSource::GiveUp how);
    // Holding starts with a wait and lasts while keys are held.
    void startHolding();
    void stopHoldingWhenDone();
    void dropHeldKeys();
    // Hands the held keys to the window in order, once no wait is left.
    void releaseHeldKeys();
    bool belongsToNotice(const QObject *object) const;

    QWidget *const m_window;
    SkinWaitNotice *const m_notice;
    QPointer<ServerWaitSource> m_source;
    QTimer m_noticeDelay;
    ServerWaitSource::Activity m_activity = ServerWaitSource::Activity::Working;
    int m_waits = 0;
    bool m_holding = false;
    bool m_releasing = false;
    bool m_closeAfterwards = false;
    // The key being handed over, which the filter lets pass.
    const QKeyEvent *m_released = nullptr;
    std::deque<std::unique_ptr<QKeyEvent>> m_heldKeys;
};

} // namespace dravik
