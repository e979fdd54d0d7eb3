/*
 * Turns tool-tip events caught by an application-wide filter into one reusable hint window.
 * eventFilter() checks the widget against the watched windows, showHint() fills, sizes and places
 * the hint, and hideHint() hides it but keeps it for the next request. The filter depends on both
 * the active flag and the window list, so setActive() and watch() each end by bringing it up to
 * date.
 */
#include "skinned_controls/TbsSkinHint.h"

#include "skinned_controls/SkinHintWindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QWidget>

namespace dravik {

namespace {

// The hint shows below the mouse pointer, clear of the cursor's shape.
const QPoint cursorClearance(0, 20);
constexpr qreal blendedOpacity = 200.0 / 255.0;

} // namespace

TbsSkinHint::TbsSkinHint(QObject *owner) : QObject(owner) {}

void TbsSkinHint::setSkinData(TbsSkinData *skinData)
{
    m_skinData = skinData;
    // A hint already on screen takes the new skin at once; later ones get it in showHint().
    if (m_hintWindow)
        m_hintWindow->setSkinData(skinData);
}

void TbsSkinHint::setActive(bool active)
{
    m_active = active;
    if (!m_active)
        hideHint();
    followApplicationEvents();
}

void TbsSkinHint::watch(QWidget *window)
{
    // Windows destroyed since the last call have left null pointers behind. Passing null therefore
    // only tidies the list, and a window given twice is kept once.
    m_windows.removeAll(nullptr);
    if (window && !m_windows.contains(window))
        m_windows.append(window);
    followApplicationEvents();
}

QWidget *TbsSkinHint::hintWindow() const
{
    return m_hintWindow && m_hintWindow->isVisible() ? m_hintWindow.data() : nullptr;
}

void TbsSkinHint::followApplicationEvents()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    // Installing again keeps a single registration.
    if (m_active && !m_windows.isEmpty())
        application->installEventFilter(this);
    else
        application->removeEventFilter(this);
}

bool TbsSkinHint::isWatched(const QWidget *widget) const
{
    for (const QPointer<QWidget> &window : m_windows) {
        // isAncestorOf() stops at window borders, so a dialog opened from a watched window has to
        // be watched itself.
        if (window && (window == widget || window->isAncestorOf(widget)))
            return true;
    }
    return false;
}

bool TbsSkinHint::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!m_active || !widget || !isWatched(widget))
            return false;
        if (widget->toolTip().isEmpty()) {
            // Qt hands the request on to the parent, whose hint may show.
            hideHint();
            return false;
        }
        showHint(widget, static_cast<QHelpEvent *>(event)->globalPos());
        return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        // The filter sees these events for every object, so only the hint's own widget may close
        // it.
        if (watched == m_hintOwner)
            hideHint();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        hideHint();
        return false;
    default:
        return false;
    }
}

void TbsSkinHint::showHint(QWidget *widget, const QPoint &globalPos)
{
    QWidget *window = widget->window();
    // The hint window is a child of the window it serves. When the request comes from another
    // window, deleting it also clears the QPointer, and the next check creates a new one.
    if (m_hintWindow && m_hintWindow->parentWidget() != window)
        delete m_hintWindow.data();
    if (!m_hintWindow)
        m_hintWindow = new SkinHintWindow(window);

    m_hintWindow->setSkinData(m_skinData);
    m_hintWindow->setText(widget->toolTip());
    m_hintWindow->setWindowOpacity(m_alphaBlend ? blendedOpacity : 1.0);
    m_hintWindow->resize(m_hintWindow->sizeHint());

    QRect place(globalPos + cursorClearance, m_hintWindow->size());
    if (const QScreen *screen = widget->screen()) {
        const QRect available = screen->availableGeometry();
        // With the right edge at 1919, a hint 200 wide placed at x = 1800 would end at 1999 and
        // moves back to start at 1720. Left and top are corrected last, so an oversized hint still
        // shows its beginning.
        place.moveRight(std::min(place.right(), available.right()));
        place.moveBottom(std::min(place.bottom(), available.bottom()));
        place.moveLeft(std::max(place.left(), available.left()));
        place.moveTop(std::max(place.top(), available.top()));
    }
    m_hintWindow->move(place.topLeft());
    m_hintWindow->show();
    m_hintWindow->raise();
    m_hintOwner = widget;
}

void TbsSkinHint::hideHint()
{
    if (m_hintWindow)
        m_hintWindow->hide();
    m_hintOwner = nullptr;
}

} // namespace dravik
