#pragma once

#include <QString>

namespace dravik {

// Whether the GUI toolkit could start here. Qt ends the whole process when
// its platform has no display to talk to, which a plug-in must never do to
// its host; so the display is tried first.
class DisplayCheck {
public:
    DisplayCheck();

    bool usable() const { return m_reason.isEmpty(); }
    // Why the display cannot be used; empty when it can.
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

} // namespace dravik
