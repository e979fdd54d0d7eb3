#pragma once

#include "skinned_controls/SkinWaitNotice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <functional>

namespace dravik::testing {

// What a clerk is told of an action given up.
inline const QString givenUpText = QStringLiteral("The database server did not answer; the action was given up.");

// Watches for a wait notice while it lives (the window's, or the one shown
// while the window opens): when one first shows, notes how long after the
// start that was and what it says, and presses its "Give up" when told to.
// With `everyNotice`, each notice that shows is counted and given up, after
// `beforeGivingUp` has run with its number (1 for the first).
class NoticeWatch {
public:
    explicit NoticeWatch(bool giveUp, bool everyNotice = false, std::function<void(int)> beforeGivingUp = {})
        : m_giveUp(giveUp), m_everyNotice(everyNotice), m_beforeGivingUp(std::move(beforeGivingUp))
    {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            SkinWaitNotice *notice = shownNotice();
            const bool appeared = notice && !m_noticeShown;
            m_noticeShown = notice != nullptr;
            if (!appeared || (shownAfterMs >= 0 && !m_everyNotice))
                return;
            ++noticesShown;
            if (shownAfterMs < 0) {
                shownAfterMs = m_clock.elapsed();
                text = notice->findChild<QLabel *>(QStringLiteral("messageText"))->text();
            }
            if (m_beforeGivingUp)
                m_beforeGivingUp(noticesShown);
            if (m_giveUp)
                notice->findChild<QAbstractButton *>(QStringLiteral("Give up"))->click();
        });
        m_poll.start(20);
    }

    qint64 shownAfterMs = -1;
    QString text;
    int noticesShown = 0;

private:
    static SkinWaitNotice *shownNotice()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *notice = qobject_cast<SkinWaitNotice *>(widget);
            if (notice && notice->isVisible())
                return notice;
        }
        return nullptr;
    }

    bool m_giveUp;
    bool m_everyNotice;
    std::function<void(int)> m_beforeGivingUp;
    bool m_noticeShown = false;
    QElapsedTimer m_clock;
    QTimer m_poll;
};

} // namespace dravik::testing
