#pragma once

#include <QObject>

namespace dravik {

// Shows the busy mouse pointer while a window waits on the database server:
// from the announcement that a wait began to the one that it ended, however
// the wait ends. Waits announced by several sources at once show it once.
class BusyPointer : public QObject {
    Q_OBJECT
public:
    explicit BusyPointer(QObject *owner);
    // A wait still shown takes its pointer along.
    ~BusyPointer() override;

    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

    // true: a wait began; false: a wait ended.
    void showWaiting(bool waiting);

private:
    int m_waits = 0;
};

} // namespace dravik
