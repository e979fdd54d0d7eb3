/*
 * Counts overlapping waits so that Qt's stack of override cursors gets one entry, pushed by the
 * first wait and popped when the last one ends.
 */
#include "template/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace dravik {

BusyPointer::BusyPointer(QObject *owner) : QObject(owner) {}

BusyPointer::~BusyPointer()
{
    if (m_waits > 0)
        QGuiApplication::restoreOverrideCursor();
}

void BusyPointer::showWaiting(bool waiting)
{
    if (waiting) {
        if (m_waits++ == 0)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_waits > 0 && --m_waits == 0) {
        // An end announced without a beginning is ignored, so the count never goes below zero.
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace dravik
