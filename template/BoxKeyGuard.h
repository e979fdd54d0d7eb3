#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <optional>

class QKeyEvent;
class QWidget;

namespace dravik {

class XServerClock;

// Lets a box the window opens (a warning, a question, the error box) take
// only the keys the user pressed after seeing it. A clerk typing from a list
// without looking has the next keys on their way when a box comes up; each
// key pressed before the box was shown, or in its first half second (less
// than anyone needs to notice a box and react), is dropped, wherever it is
// delivered: it neither answers the box nor, once the box has gone, edits
// the row it left for correction. Later keys act as always.
//
// A key's moment is the time the window system stamped it with when it was
// pressed; under X11 the box's is read from the same clock, the X server's,
// as the box is shown. Elsewhere (the offscreen platform, which hands each
// key over as it is made) both are the moment the program sees them.
class BoxKeyGuard : public QObject {
    Q_OBJECT
public:
    // Watches the boxes of `window` (the window itself is no box), and of
    // the application while it lives.
    explicit BoxKeyGuard(QWidget *window);
    ~BoxKeyGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteBoxShown();
    bool pressedTooSoon(const QKeyEvent &key);

    QWidget *const m_window;
    // Null where the window system is not X11.
    std::unique_ptr<XServerClock> m_serverClock;
    bool m_settling = false;
    // The server time from which keys count, under X11.
    std::optional<quint32> m_keysCountFrom;
    // Since the box was shown, elsewhere.
    QElapsedTimer m_sinceShown;
};

} // namespace dravik
