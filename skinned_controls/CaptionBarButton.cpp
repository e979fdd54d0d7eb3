/*
 * Paints a caption bar button from the skin's picture, or from the palette when there is no skin
 * or it has no picture for this button. The mouse and pressed state pick the look at each paint,
 * so nothing about it is stored. sizeFor() asks the same skin for the normal picture, which keeps
 * the suggested size in step with what is painted.
 */
#include "skinned_controls/CaptionBarButton.h"

#include "skinned_controls/Bevel.h"
#include "skinned_controls/SkinElement.h"

#include <QPainter>

namespace dravik {

namespace {

// Space between a fallback button and the caption bar's top and bottom.
constexpr int fallbackInset = 3;

} // namespace

CaptionBarButton::CaptionBarButton(CaptionButton kind, QWidget *parent) : QAbstractButton(parent), m_kind(kind)
{
    // The active look follows the mouse; caption buttons never take the
    // focus from the form's controls.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionBarButton::setKind(CaptionButton kind)
{
    m_kind = kind;
    update();
}

void CaptionBarButton::setSkinData(TbsSkinData *skinData)
{
    // Passes the stored pointer along with the new skin and a callback that repaints this button.
    followSkinData(m_skinData, skinData, this, [this] { update(); });
    update();
}

QSize CaptionBarButton::sizeFor(int captionHeight) const
{
    if (m_skinData) {
        const SkinPicture picture = m_skinData->captionButton(m_kind, ButtonLook::Normal);
        if (!picture.isNull())
            return picture.size();
    }
    // The fallback is a square: a 22-pixel caption gives 22 - 6 = 16, while a 10-pixel one would
    // give 4 and is held at 8.
    const int side = std::max(captionHeight - 2 * fallbackInset, 8);
    return {side, side};
}

ButtonLook CaptionBarButton::look() const
{
    // Pressed is tested first because the mouse is normally over a pressed button too.
    if (isDown())
        return ButtonLook::Down;
    if (underMouse())
        return ButtonLook::Active;
    return ButtonLook::Normal;
}

void CaptionBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_skinData) {
        SkinPicture picture = m_skinData->captionButton(m_kind, look());
        // A skin without a picture for this look still shows its normal one; the palette drawing
        // is used only when that is missing as well.
        if (picture.isNull())
            picture = m_skinData->captionButton(m_kind, ButtonLook::Normal);
        if (!picture.isNull()) {
            picture.draw(painter, rect());
            return;
        }
    }
    painter.fillRect(rect(), palette().color(QPalette::Button));
    drawButtonEdge(painter, rect(), palette(), isDown());
    drawSymbol(painter, rect().adjusted(4, 4, -4, -4).translated(isDown() ? QPoint(1, 1) : QPoint()));
}

void CaptionBarButton::drawSymbol(QPainter &painter, const QRect &area) const
{
    // The caller takes 4 pixels off each side, so an 8-pixel button has no room for a symbol.
    if (area.isEmpty())
        return;
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1.5));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (m_kind) {
    case CaptionButton::SysMenu:
        for (int line = 0; line < 3; ++line) {
            // The three lines lie at a quarter, half and three quarters of the height.
            const qreal y = box.top() + box.height() * (line + 1) / 4;
            painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        }
        break;
    case CaptionButton::Minimize:
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        break;
    case CaptionButton::Maximize:
        painter.drawRect(box);
        break;
    case CaptionButton::Restore: {
        // Each square is two thirds of the box, one at the upper right and one at the lower left,
        // so they overlap in the middle.
        const qreal shift = box.width() / 3;
        painter.drawRect(box.adjusted(shift, 0, 0, -shift));
        painter.drawRect(box.adjusted(0, shift, -shift, 0));
        break;
    }
    case CaptionButton::RollUp: {
        // The tip lies a quarter from the top and the ends a quarter from the bottom; RollDown
        // swaps the two.
        const QPointF top(box.center().x(), box.top() + box.height() / 4);
        painter.drawLine(QPointF(box.left(), box.bottom() - box.height() / 4), top);
        painter.drawLine(top, QPointF(box.right(), box.bottom() - box.height() / 4));
        break;
    }
    case CaptionButton::RollDown: {
        const QPointF bottom(box.center().x(), box.bottom() - box.height() / 4);
        painter.drawLine(QPointF(box.left(), box.top() + box.height() / 4), bottom);
        painter.drawLine(bottom, QPointF(box.right(), box.top() + box.height() / 4));
        break;
    }
    case CaptionButton::Close:
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    }
}

} // namespace dravik
