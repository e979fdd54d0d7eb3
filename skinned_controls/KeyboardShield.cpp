#include "skinned_controls/KeyboardShield.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace dravik {

KeyboardShield::KeyboardShield(QWidget *area) : QObject(area), m_area(area) {}

void KeyboardShield::raise()
{
    if (m_raised)
        return;
    m_raised = true;
    // Keys go to the window's focus widget and input-method text straight to
    // the application's focus object: only the application sees both.
    QCoreApplication::instance()->installEventFilter(this);
}

void KeyboardShield::lower()
{
    if (!m_raised)
        return;
    m_raised = false;
    QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyboardShield::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod: {
        const auto *widget = qobject_cast<const QWidget *>(watched);
        return widget && (widget == m_area || m_area->isAncestorOf(widget));
    }
    default:
        return false;
    }
}

} // namespace dravik
