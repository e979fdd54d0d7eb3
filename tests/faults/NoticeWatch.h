#pragma once

#include "skinned_controls/SkinWaitNotice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

namespace dravik::testing {

// What a clerk is told of an action given up.
inline const QString givenUpText = QStringLiteral("The database server did not answer; the action was given up.");

// Watches for a wait notice while it lives (the window's, or the one shown
// while the window opens): when one first shows, notes how long after the
// start that was and what it says, and presses its "Give up" when told to.
class NoticeWatch {
public:
    explicit NoticeWatch(bool giveUp) : m_giveUp(giveUp)
    {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (shownAfterMs >= 0)
                return;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *notice = qobject_cast<SkinWaitNotice *>(widget);
                if (!notice || !notice->isVisible())
                    continue;
                shownAfterMs = m_clock.elapsed();
                text = notice->findChild<QLabel *>(QStringLiteral("messageText"))->text();
                if (m_giveUp)
                    notice->findChild<QAbstractButton *>(QStringLiteral("Give up"))->click();
                return;
            }
        });
        m_poll.start(20);
    }

    qint64 shownAfterMs = -1;
    QString text;

private:
    bool m_giveUp;
    QElapsedTimer m_clock;
    QTimer m_poll;
};

} // namespace dravik::testing
