#include "skinned_controls/TbsBusinessSkinForm.h"

#include "skinned_controls/Bevel.h"
#include "skinned_controls/CaptionBarButton.h"
#include "skinned_controls/SkinElement.h"
#include "skinned_controls/SkinMenuStyle.h"

#include "skin/SkinFont.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Between the caption text and the buttons beside it.
constexpr int captionTextGap = 4;

QFont captionFont()
{
    return skinFont(QStringLiteral("Arial"), 14, true);
}

} // namespace

TbsBusinessSkinForm::TbsBusinessSkinForm(QDialog *form)
    : QWidget(form),
      m_form(form),
      m_clientArea(new QWidget(this)),
      m_systemMenu(new QMenu(this)),
      m_menuStyle(new SkinMenuStyle),
      m_sysMenuButton(addCaptionButton(CaptionButton::SysMenu, "sysMenuButton")),
      m_minimizeButton(addCaptionButton(CaptionButton::Minimize, "minimizeButton")),
      m_maximizeButton(addCaptionButton(CaptionButton::Maximize, "maximizeButton")),
      m_rollUpButton(addCaptionButton(CaptionButton::RollUp, "rollUpButton")),
      m_closeButton(addCaptionButton(CaptionButton::Close, "closeButton"))
{
    form->setWindowFlag(Qt::FramelessWindowHint);
    auto *fill = new QVBoxLayout(form);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    fill->addWidget(this);

    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    createSystemMenu();

    connect(m_sysMenuButton, &QAbstractButton::clicked, this, &TbsBusinessSkinForm::showSystemMenu);
    connect(m_minimizeButton, &QAbstractButton::clicked, this, &TbsBusinessSkinForm::minimize);
    connect(m_maximizeButton, &QAbstractButton::clicked, this, [this] { m_maximized ? restore() : maximize(); });
    connect(m_rollUpButton, &QAbstractButton::clicked, this, [this] { m_rolledUp ? restore() : rollUp(); });
    connect(m_closeButton, &QAbstractButton::clicked, m_form, &QWidget::close);

    form->installEventFilter(this);
    applySkin();
    updateStateViews();
}

CaptionBarButton *TbsBusinessSkinForm::addCaptionButton(CaptionButton kind, const char *objectName)
{
    auto *created = new CaptionBarButton(kind, this);
    created->setObjectName(QLatin1String(objectName));
    return created;
}

CaptionBarButton *TbsBusinessSkinForm::button(CaptionButton kind) const
{
    switch (kind) {
    case CaptionButton::SysMenu: return m_sysMenuButton;
    case CaptionButton::Minimize: return m_minimizeButton;
    case CaptionButton::Maximize:
    case CaptionButton::Restore: return m_maximizeButton;
    case CaptionButton::RollUp: return m_rollUpButton;
    case CaptionButton::Close: return m_closeButton;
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

QSize TbsBusinessSkinForm::sizeHint() const
{
    return m_clientArea->sizeHint().expandedTo(QSize(0, 0)) + frameExtent();
}

void TbsBusinessSkinForm::setClientSize(const QSize &size)
{
    const QSize formSize = size + frameExtent();
    if (m_rolledUp || m_maximized)
        m_restoreGeometry.setSize(formSize);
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
    if (m_rolledUp) {
        m_restoreGeometry.setSize(m_restoreGeometry.size() + growth);
        m_form->resize(m_form->width() + growth.width(), frameExtent().height());
    } else if (m_maximized) {
        m_restoreGeometry.setSize(m_restoreGeometry.size() + growth);
    } else if (m_form->testAttribute(Qt::WA_Resized)) {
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
    QCoreApplication::sendEvent(m_systemMenu, &styleChanged);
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
    const QString maximizeText = m_maximized ? QStringLiteral("Restore") : QStringLiteral("Maximize");
    const QString rollUpText = m_rolledUp ? QStringLiteral("Restore") : QStringLiteral("Roll up");
    const auto name = [](CaptionBarButton *each, const QString &text) {
        each->setToolTip(text);
        each->setAccessibleName(text);
    };
    name(m_sysMenuButton, QStringLiteral("System menu"));
    name(m_minimizeButton, QStringLiteral("Minimize"));
    name(m_maximizeButton, maximizeText);
    name(m_rollUpButton, rollUpText);
    name(m_closeButton, QStringLiteral("Close"));

    m_restoreAction->setEnabled(m_maximized || m_rolledUp);
    m_minimizeAction->setEnabled(!m_minimizeButton->isHidden());
    m_maximizeAction->setEnabled(!m_maximizeButton->isHidden() && !m_maximized);
    m_rollUpAction->setEnabled(!m_rollUpButton->isHidden() && !m_rolledUp);
    layOutFrame();
    update();
}

void TbsBusinessSkinForm::rollUp()
{
    if (m_rolledUp)
        return;
    restore();
    m_restoreGeometry = m_form->geometry();
    m_rolledUp = true;
    m_clientArea->hide();
    m_form->resize(m_form->width(), frameExtent().height());
    updateStateViews();
}

void TbsBusinessSkinForm::maximize()
{
    if (m_maximized)
        return;
    restore();
    const QScreen *screen = m_form->screen();
    if (!screen)
        return;
    m_restoreGeometry = m_form->geometry();
    m_maximized = true;
    m_form->setGeometry(screen->availableGeometry());
    updateStateViews();
}

void TbsBusinessSkinForm::minimize()
{
    m_form->showMinimized();
}

void TbsBusinessSkinForm::restore()
{
    if (m_rolledUp) {
        // The user may have moved the rolled-up form: it unrolls where it is.
        m_rolledUp = false;
        m_clientArea->show();
        m_form->resize(m_restoreGeometry.size());
    } else if (m_maximized) {
        m_maximized = false;
        m_form->setGeometry(m_restoreGeometry);
    } else {
        return;
    }
    updateStateViews();
}

void TbsBusinessSkinForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const SkinFormInfo form = skinFormInfo(m_skinData);
    painter.fillRect(rect(), form.faceColor.isValid() ? form.faceColor : palette().color(QPalette::Button));
    if (!form.frame.isNull()) {
        form.frame.draw(painter, rect());
    } else {
        drawBevel(painter, rect(), palette().color(QPalette::Light), palette().color(QPalette::Shadow));
        drawBevel(painter, rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Midlight), palette().color(QPalette::Dark));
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

void TbsBusinessSkinForm::resizeEvent(QResizeEvent *)
{
    layOutFrame();
}

void TbsBusinessSkinForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_maximized && captionBarRect().contains(event->position().toPoint())) {
        m_dragOffset = event->globalPosition().toPoint() - m_form->pos();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TbsBusinessSkinForm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragOffset && (event->buttons() & Qt::LeftButton)) {
        m_form->move(event->globalPosition().toPoint() - *m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TbsBusinessSkinForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset.reset();
    QWidget::mouseReleaseEvent(event);
}

void TbsBusinessSkinForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && captionBarRect().contains(event->position().toPoint())
        && !m_maximizeButton->isHidden()) {
        m_dragOffset.reset();
        m_maximized ? restore() : maximize();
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
