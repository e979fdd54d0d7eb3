#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace dravik::testing {

// A modal window blocks the test in its own loop; this runs `whileShown`
// from inside that loop once a modal window of type Window is up.
template <typename Window = QWidget>
void whenModal(std::function<void(Window *)> whileShown)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, whileShown] {
        if (auto *modal = qobject_cast<Window *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            whileShown(modal);
        }
    });
    poll->start(10);
}

} // namespace dravik::testing
