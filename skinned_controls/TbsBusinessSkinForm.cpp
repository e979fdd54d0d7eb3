#include "skinned_controls/TbsBusinessSkinForm.h"

#include "skinned_controls/Bevel.h"
#include "skinned_controls/CaptionBarButton.h"
#include "skinned_controls/FrameEdges.h"
#include "skinned_controls/KeyboardShield.h"
#include "skinned_controls/SkinElement.h"
#include "skinned_controls/SkinMenuStyle.h"

#include "skin/SkinFont.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace dravik {

namespace {

// Between the caption text and the buttons beside it.
constexpr int captionTextGap = 4;

QFont captionFont() { return skinFont(QStringLiteral("Arial"), 14, true); }

} // namespace

TbsBusinessSkinForm::TbsBusinessSkinForm(QDialog *form)
    : QWidget(form), m_form(form), m_clientArea(new QWidget(this)), m_systemMenu(new QMenu(this)),
      m_menuStyle(new SkinMenuStyle), m_sysMenuButton(addCaptionButton(CaptionButton::SysMenu, "sysMenuButton")),
      m_minimizeButton(addCaptionButton(CaptionButton::Minimize, "minimizeButton")),
      m_maximizeButton(addCaptionButton(CaptionButton::Maximize, "maximizeButton")),
      m_rollUpButton(addCaptionButton(CaptionButton::RollUp, "rollUpButton")),
      m_closeButton(addCaptionButton(CaptionButton::Close, "closeButton")),
      m_clientShield(new KeyboardShield(m_clientArea))
{
    form->setWindowFlag(Qt::FramelessWindowHint);
    auto *fill = new QVBoxLayout(form);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    fill->addWidget(this);

    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    // The pointer shows the resize arrows over the border without a button
    // held. The frame's children would take those arrows on as their own
    // (a widget without a cursor shows its parent's), and the mouse may go
    // from the border straight into one of them: they keep the arrow.
    setMouseTracking(true);
    m_clientArea->setCursor(Qt::ArrowCursor);
    createSystemMenu();

    connect(m_sysMenuButton, &QAbstractButton::clicked, this, &TbsBusinessSkinForm::showSystemMenu);
    connect(m_minimizeButton, &QAbstractButton::clicked, this, &TbsBusinessSkinForm::minimize);
    connect(m_maximizeButton, &QAbstractButton::clicked, this, &TbsBusinessSkinForm::toggleMaximized);
    connect(m_rollUpButton, &QAbstractButton::clicked, this, [this] { m_rolledUp ? rollDown() : rollUp(); });
    connect(m_closeButton, &QAbstractButton::clicked, m_form, &QWidget::close);

    form->installEventFilter(this);
    applySkin();
    updateStateViews();
}

CaptionBarButton *TbsBusinessSkinForm::addCaptionButton(CaptionButton kind, const char *objectName)
{
    auto *created = new CaptionBarButton(kind, this);
    created->setObjectName(QLatin1String(objectName));
    created->setCursor(Qt::ArrowCursor);
    return created;
}

CaptionBarButton *TbsBusinessSkinForm::button(CaptionButton kind) const
{
    switch (kind) {
    case CaptionButton::SysMenu:
        return m_sysMenuButton;
    case CaptionButton::Minimize:
        return m_minimizeButton;
    case CaptionButton::Maximize:
    case CaptionButton::Restore:
        return m_maximizeButton;
    case CaptionButton::RollUp:
    case CaptionButton::RollDown:
        return m_rollUpButton;
    case CaptionButton::Close:
        return m_closeButton;
    }
    return m_closeButton;
}

QAction *TbsBusinessSkinForm::addMenuItem(const QString &text, const char *objectName)
{
    auto *item = new QAction(text, m_systemMenu);
    item->setObjectName(QLatin1String(objectName));
    m_systemMenu->addAction(item);
    return item;
}

void TbsBusinessSkinForm::createSystemMenu()
{
    m_systemMenu->setObjectName(QStringLiteral("systemMenu"));
    m_menuStyle->setParent(m_systemMenu);
    m_systemMenu->setStyle(m_menuStyle);

    m_restoreAction = addMenuItem(QStringLiteral("&Restore"), "restoreItem");
    m_minimizeAction = addMenuItem(QStringLiteral("Mi&nimize"), "minimizeItem");
    m_maximizeAction = addMenuItem(QStringLiteral("Ma&ximize"), "maximizeItem");
    m_rollUpAction = addMenuItem(QStringLiteral("Ro&llUp"), "rollUpItem");
    m_systemMenu->addSeparator();
    m_closeAction = addMenuItem(QStringLiteral("&Close"), "closeItem");

    // The form has no platform frame and maybe no window manager: Alt+F4 is
    // the form's own shortcut, through the menu's Close item.
    m_closeAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    m_closeAction->setShortcutContext(Qt::WindowShortcut);
    m_form->addAction(m_closeAction);
    // Alt+Space opens the menu from the keyboard, under its button, as
    // the platform's own system menu opens.
    auto *openMenu = new QAction(this);
    openMenu->setObjectName(QStringLiteral("systemMenuKey"));
    openMenu->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Space));
    openMenu->setShortcutContext(Qt::WindowShortcut);
    m_form->addAction(openMenu);
    connect(openMenu, &QAction::triggered, this, [this] {
        if (!m_sysMenuButton->isHidden())
            showSystemMenu();
    });

    connect(m_restoreAction, &QAction::triggered, this, &TbsBusinessSkinForm::restore);
    connect(m_minimizeAction, &QAction::triggered, this, &TbsBusinessSkinForm::minimize);
    connect(m_maximizeAction, &QAction::triggered, this, &TbsBusinessSkinForm::maximize);
    connect(m_rollUpAction, &QAction::triggered, this, &TbsBusinessSkinForm::rollUp);
    connect(m_closeAction, &QAction::triggered, m_form, &QWidget::close);
}

void TbsBusinessSkinForm::showSystemMenu()
{
    m_systemMenu->popup(mapToGlobal(m_sysMenuButton->geometry().bottomLeft() + QPoint(0, 1)));
}

void TbsBusinessSkinForm::setSkinData(TbsSkinData *skinData)
{
    followSkinData(m_skinData, skinData, this, &TbsBusinessSkinForm::applySkin);
    for (CaptionBarButton *each : {m_sysMenuButton, m_minimizeButton, m_maximizeButton, m_rollUpButton, m_closeButton})
        each->setSkinData(skinData);
    applySkin();
}

void TbsBusinessSkinForm::setHintComponent(TbsSkinHint *hint)
{
    m_hint = hint;
    if (m_hint)
        m_hint->watch(m_form);
}

void TbsBusinessSkinForm::setMenuItemHeight(int height)
{
    m_menuItemHeight = height;
    applyMenuSkin();
}

void TbsBusinessSkinForm::setCaptionButtonVisible(CaptionButton kind, bool visible)
{
    button(kind)->setVisible(visible);
    updateStateViews();
}

void TbsBusinessSkinForm::setResizable(bool resizable)
{
    m_resizable = resizable;
    unsetCursor();
}

QSize TbsBusinessSkinForm::frameExtent() const
{
    return {m_border.left() + m_border.right(), m_border.top() + m_captionHeight + m_border.bottom()};
}

QRect TbsBusinessSkinForm::captionBarRect() const
{
    return {m_border.left(), m_border.top(), width() - m_border.left() - m_border.right(), m_captionHeight};
}

QRect TbsBusinessSkinForm::clientRect() const
{
    return QRect(QPoint(0, 0), size()).marginsRemoved(m_border).adjusted(0, m_captionHeight, 0, 0);
}

QSize TbsBusinessSkinForm::sizeHint() const { return m_clientArea->sizeHint().expandedTo(QSize(0, 0)) + frameExtent(); }

void TbsBusinessSkinForm::setClientSize(const QSize &size)
{
    const QSize formSize = size + frameExtent();
    if (m_maximized)
        m_normalGeometry.setSize(formSize);
    else if (m_rolledUp)
        m_unrolledSize = formSize;
    else
        m_form->resize(formSize);
}

void TbsBusinessSkinForm::applySkin()
{
    // The client size is what the form's controls were laid out for; the
    // frame around it is the skin's business.
    const QSize oldExtent = frameExtent();
    const SkinFormInfo form = skinFormInfo(m_skinData);
    m_border = form.border;
    m_captionHeight = form.captionHeight;
    const QSize growth = frameExtent() - oldExtent;
    // Not even a hand resize may turn the frame inside out; the client area
    // may shrink to nothing.
    m_form->setMinimumSize(frameExtent());
    if (m_maximized)
        m_normalGeometry.setSize(m_normalGeometry.size() + growth);
    if (m_rolledUp) {
        // A maximised form rolls down to the screen's area, whatever the skin.
        if (!m_maximized)
            m_unrolledSize += growth;
        m_form->resize(m_form->width() + (m_maximized ? 0 : growth.width()), frameExtent().height());
    } else if (!m_maximized && m_form->testAttribute(Qt::WA_Resized)) {
        // A form nobody has sized yet takes its size from its contents.
        m_form->resize(m_form->size() + growth);
    }
    applyMenuSkin();
    layOutFrame();
    update();
}

void TbsBusinessSkinForm::applyMenuSkin()
{
    m_menuStyle->setSkinData(m_skinData);
    m_menuStyle->setItemHeight(m_menuItemHeight);
    m_systemMenu->setFont(skinElement(m_skinData, QStringLiteral("menu")).font());
    // The menu caches its item sizes and measures again only when told that
    // its style changed; a new item height or skin is such a change.
    QEvent styleChanged(QEvent::StyleChange);
    QApplication::sendEvent(m_systemMenu, &styleChanged);
}

void TbsBusinessSkinForm::layOutFrame()
{
    const SkinFormInfo form = skinFormInfo(m_skinData);
    const QRect caption = captionBarRect();
    const auto place = [&caption](CaptionBarButton *each, int x) {
        const QSize size = each->sizeFor(caption.height());
        each->setGeometry(x, caption.top() + (caption.height() - size.height()) / 2, size.width(), size.height());
    };
    place(m_sysMenuButton, caption.left() + form.buttonMargin);
    int right = caption.left() + caption.width() - form.buttonMargin;
    for (CaptionBarButton *each : {m_closeButton, m_maximizeButton, m_minimizeButton, m_rollUpButton}) {
        if (each->isHidden())
            continue;
        right -= each->sizeFor(caption.height()).width();
        place(each, right);
        right -= form.buttonSpacing;
    }
    m_clientArea->setGeometry(clientRect());
}

void TbsBusinessSkinForm::updateStateViews()
{
    m_maximizeButton->setKind(m_maximized ? CaptionButton::Restore : CaptionButton::Maximize);
    m_rollUpButton->setKind(m_rolledUp ? CaptionButton::RollDown : CaptionButton::RollUp);
    const QString maximizeText = m_maximized ? tr("Restore") : tr("Maximize");
    const QString rollUpText = m_rolledUp ? tr("Roll down") : tr("Roll up");
    const auto name = [](CaptionBarButton *each, const QString &text) {
        each->setToolTip(text);
        each->setAccessibleName(text);
    };
    name(m_sysMenuButton, tr("System menu"));
    name(m_minimizeButton, tr("Minimize"));
    name(m_maximizeButton, maximizeText);
    name(m_rollUpButton, rollUpText);
    name(m_closeButton, tr("Close"));

    m_restoreAction->setEnabled(m_maximized || m_rolledUp);
    m_minimizeAction->setEnabled(!m_minimizeButton->isHidden());
    m_maximizeAction->setEnabled(!m_maximizeButton->isHidden() && (!m_maximized || m_rolledUp));
    m_rollUpAction->setEnabled(!m_rollUpButton->isHidden() && !m_rolledUp);
    layOutFrame();
    update();
}

void TbsBusinessSkinForm::rollUp()
{
    if (m_rolledUp)
        return;
    m_unrolledSize = m_form->size();
    m_rolledUp = true;
    // The focus stays where it is, hidden with the client area; the shield
    // keeps the keys from it until the form rolls down.
    m_clientShield->raise();
    m_clientArea->hide();
    m_form->resize(m_form->width(), frameExtent().height());
    updateStateViews();
}

void TbsBusinessSkinForm::rollDown()
{
    if (!m_rolledUp)
        return;
    // The user may have moved the rolled-up form: it rolls down where it is.
    m_rolledUp = false;
    m_form->resize(m_unrolledSize);
    m_clientArea->show();
    m_clientShield->lower();
    updateStateViews();
}

void TbsBusinessSkinForm::maximize()
{
    rollDown();
    if (m_maximized)
        return;
    const QScreen *screen = m_form->screen();
    if (!screen)
        return;
    m_normalGeometry = m_form->geometry();
    m_maximized = true;
    m_form->setGeometry(screen->availableGeometry());
    updateStateViews();
}

void TbsBusinessSkinForm::unmaximize()
{
    if (!m_maximized)
        return;
    m_maximized = false;
    m_form->setGeometry(m_normalGeometry);
    updateStateViews();
}

void TbsBusinessSkinForm::toggleMaximized()
{
    // The button shows Restore while the form is maximised, rolled up or
    // not: it then brings back the normal form.
    if (m_maximized) {
        rollDown();
        unmaximize();
    } else {
        maximize();
    }
}

void TbsBusinessSkinForm::minimize() { m_form->showMinimized(); }

void TbsBusinessSkinForm::restore()
{
    if (m_rolledUp)
        rollDown();
    else
        unmaximize();
}

void TbsBusinessSkinForm::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const SkinFormInfo form = skinFormInfo(m_skinData);
    const QColor face = form.faceColor.isValid() ? form.faceColor : palette().color(QPalette::Button);
    if (form.frame.isNull()) {
        painter.fillRect(rect(), face);
        drawBevel(painter, rect(), palette().color(QPalette::Light), palette().color(QPalette::Shadow));
        drawBevel(painter, rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Midlight),
                  palette().color(QPalette::Dark));
    } else {
        // The components of the client area cover most of the form, so the
        // region to paint has a hole. Stretched into such a region, a tall
        // picture goes the raster engine's general way, row by row, which
        // hands the rows to Qt's thread pool and waits for its threads
        // (started for it on the window's first paint). One rectangle of
        // the region at a time, it is scaled straight into the window, to
        // the same pixels.
        for (const QRect &part : event->region()) {
            painter.setClipRect(part);
            painter.fillRect(part, face);
            form.frame.draw(painter, rect());
        }
        painter.setClipping(false);
    }
    drawCaption(painter, form);
}

void TbsBusinessSkinForm::drawCaption(QPainter &painter, const SkinFormInfo &form) const
{
    const bool active = m_form->isActiveWindow();
    const QRect caption = captionBarRect();
    SkinPicture bar = active ? form.caption : form.inactiveCaption;
    if (bar.isNull())
        bar = form.caption;
    if (!bar.isNull())
        bar.draw(painter, caption);
    else
        painter.fillRect(caption, palette().color(active ? QPalette::Midlight : QPalette::Button));

    int left = caption.left() + captionTextGap;
    if (!m_sysMenuButton->isHidden())
        left = m_sysMenuButton->geometry().right() + 1 + captionTextGap;
    int right = caption.left() + caption.width() - captionTextGap;
    for (CaptionBarButton *each : {m_closeButton, m_maximizeButton, m_minimizeButton, m_rollUpButton}) {
        if (!each->isHidden())
            right = std::min(right, each->geometry().left() - captionTextGap);
    }
    const QRect textArea(left, caption.top(), right - left, caption.height());
    if (textArea.width() <= 0)
        return;
    painter.setFont(captionFont());
    painter.setPen(palette().color(active ? QPalette::ButtonText : QPalette::Dark));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_form->windowTitle(), Qt::ElideRight, textArea.width()));
}

void TbsBusinessSkinForm::resizeEvent(QResizeEvent *) { layOutFrame(); }

Qt::Edges TbsBusinessSkinForm::resizableEdgesAt(const QPoint &pos) const
{
    if (!m_resizable || m_maximized || m_rolledUp)
        return {};
    return frameEdgesAt(size(), m_border, pos);
}

void TbsBusinessSkinForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QPoint globalPos = event->globalPosition().toPoint();
    if (const Qt::Edges edges = resizableEdgesAt(pos)) {
        QWindow *window = m_form->windowHandle();
        if (!window || !window->startSystemResize(edges))
            m_gesture = {Gesture::Kind::Resizing, globalPos, m_form->geometry(), edges};
        event->accept();
        return;
    }
    if (!m_maximized && captionBarRect().contains(pos)) {
        m_gesture = {Gesture::Kind::CaptionPressed, globalPos, m_form->geometry(), {}};
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TbsBusinessSkinForm::dragCaption(const QPoint &globalPos)
{
    if (m_gesture.kind == Gesture::Kind::CaptionPressed) {
        // A press becomes a move only once the mouse has gone some way, so
        // that clicks and double-clicks stay the form's: a window manager
        // that moves the window takes the button's release with it. It moves
        // the window on from where the mouse is by then, and the window
        // keeps that short way behind the mouse.
        if ((globalPos - m_gesture.pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        QWindow *window = m_form->windowHandle();
        if (window && window->startSystemMove()) {
            m_gesture = {};
            return;
        }
        m_gesture.kind = Gesture::Kind::Moving;
    }
    m_form->move(m_gesture.startGeometry.topLeft() + globalPos - m_gesture.pressedAt);
}

void TbsBusinessSkinForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint globalPos = event->globalPosition().toPoint();
    if (!(event->buttons() & Qt::LeftButton))
        m_gesture = {};
    switch (m_gesture.kind) {
    case Gesture::Kind::None:
        if (event->buttons() == Qt::NoButton) {
            const Qt::Edges edges = resizableEdgesAt(event->position().toPoint());
            edges ? setCursor(resizeCursor(edges)) : unsetCursor();
        }
        QWidget::mouseMoveEvent(event);
        return;
    case Gesture::Kind::CaptionPressed:
    case Gesture::Kind::Moving:
        dragCaption(globalPos);
        break;
    case Gesture::Kind::Resizing:
        m_form->setGeometry(draggedEdges(m_gesture.startGeometry, m_gesture.edges, globalPos - m_gesture.pressedAt,
                                         m_form->minimumSize()));
        break;
    }
    event->accept();
}

void TbsBusinessSkinForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_gesture = {};
    QWidget::mouseReleaseEvent(event);
}

void TbsBusinessSkinForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && captionBarRect().contains(event->position().toPoint()) &&
        !m_maximizeButton->isHidden()) {
        m_gesture = {};
        toggleMaximized();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TbsBusinessSkinForm::takeBackTheKeyboard()
{
    // Without a window manager nothing gives the keyboard back to the form
    // when a box over it closes: the keys would go to whatever window is
    // under the pointer. A window of the program's that took over meanwhile
    // keeps it.
    const QWidget *active = QApplication::activeWindow();
    if (m_form->isVisible() && !m_form->isMinimized() && (!active || !active->isVisible()))
        m_form->activateWindow();
}

void TbsBusinessSkinForm::leaveEvent(QEvent *event)
{
    if (m_gesture.kind == Gesture::Kind::None)
        unsetCursor();
    QWidget::leaveEvent(event);
}

bool TbsBusinessSkinForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::ActivationChange:
            update();
            break;
        case QEvent::WindowUnblocked:
            // Once the box is gone: until then it is still the active window.
            QMetaObject::invokeMethod(this, &TbsBusinessSkinForm::takeBackTheKeyboard, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dravik
