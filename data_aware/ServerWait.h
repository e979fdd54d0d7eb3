#pragma once

#include <QObject>

namespace dravik {

// A component that waits on the database server (the connection) as the
// window sees it: it announces each wait and takes a give-up. The waiting
// call runs a nested event loop on the GUI thread while the server works,
// so the window keeps painting; whoever listens holds the user's input back
// meanwhile, since the action that waits is half done.
class ServerWaitSource : public QObject {
    Q_OBJECT
public:
    // What the wait is for, as the user is told.
    enum class Activity { Connecting, Working };
    // How a given-up call ends: with the error the user is shown, or with the
    // silent abort (the window is closing and nobody is left to tell).
    enum class GiveUp { Report, Silently };
    Q_ENUM(Activity)

    using QObject::QObject;

    // Ends the wait in progress within a second; the waiting call then fails
    // as `how` says. Nothing happens when no wait is in progress.
    virtual void giveUp(GiveUp how) = 0;

signals:
    // A call to the server has begun waiting; waitFinished() follows once,
    // however the call ends.
    void waitStarted(ServerWaitSource::Activity activity);
    void waitFinished();
};

} // namespace dravik
