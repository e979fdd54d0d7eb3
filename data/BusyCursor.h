#pragma once

#include <QApplication>

namespace dravik {

// Shows the busy mouse pointer for as long as it lives, so a wait on the
// server looks like one, and takes it away again however the wait ends.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }

    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace dravik
