#pragma once

#include <QEvent>
#include <QWidget>

namespace dravik {

// Whether `event` shows a box the user must answer: a window of its own
// that blocks others.
inline bool isBoxOpening(const QObject *watched, const QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(watched);
    return widget->isWindow() && widget->isModal();
}

} // namespace dravik
