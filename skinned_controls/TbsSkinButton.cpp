/*
 * Paints and measures a push button from a named skin element that is looked up again for each
 * paint and each measurement, so a changed skin or element name takes effect on the next pass.
 * Painting goes from back to front: the face, then glyph and text, then the focus line. Face and
 * text colour both read isEnabled(), isDown() and underMouse() at paint time, which keeps them in
 * step without a stored state.
 */
#include "skinned_controls/TbsSkinButton.h"

#include "skinned_controls/Bevel.h"
#include "skinned_controls/SkinElement.h"

#include <QFontMetrics>
#include <QPainter>

namespace dravik {

namespace {

constexpr int glyphTextGap = 4;
constexpr int contentPadding = 8;
constexpr int defaultHeight = 25;

} // namespace

TbsSkinButton::TbsSkinButton(QWidget *parent) : QAbstractButton(parent)
{
    // The active look follows the mouse, so entering and leaving repaint.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void TbsSkinButton::setSkinData(TbsSkinData *skinData)
{
    // The callback updates the geometry as well as the pixels, because the element's font feeds
    // sizeHint().
    followSkinData(m_skinData, skinData, this, [this] {
        updateGeometry();
        update();
    });
    updateGeometry();
    update();
}

void TbsSkinButton::setSkinDataName(const QString &kind)
{
    m_skinDataName = kind;
    updateGeometry();
    update();
}

void TbsSkinButton::setGlyph(const QImage &glyph, const QImage &disabledGlyph)
{
    m_glyph = glyph;
    m_disabledGlyph = disabledGlyph;
    updateGeometry();
    update();
}

void TbsSkinButton::setFlat(bool flat)
{
    m_flat = flat;
    // Flatness does not enter sizeHint(), so a repaint is enough.
    update();
}

QSize TbsSkinButton::sizeHint() const
{
    const QFontMetrics metrics(skinElement(m_skinData, m_skinDataName).font());
    // A null image has width 0, so a button without a glyph starts from nothing here.
    int width = m_glyph.width();
    if (!text().isEmpty())
        width += (m_glyph.isNull() ? 0 : glyphTextGap) + metrics.horizontalAdvance(text());
    const int height = std::max({defaultHeight, metrics.height() + contentPadding, m_glyph.height() + contentPadding});
    // With a 16x16 glyph and text 40 wide and 16 high, the width is 16 + 4 + 40 + 16 = 76 and the
    // height max(25, 24, 24) = 25. An empty button would be 16 wide and is raised to 25.
    return {std::max(width + 2 * contentPadding, defaultHeight), height};
}

void TbsSkinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool pressedOrHovered = isDown() || underMouse();
    // A flat button that is disabled gets no face, even with the mouse over it.
    if (!m_flat || (isEnabled() && pressedOrHovered))
        drawFace(painter);
    drawContents(painter);
    if (hasFocus()) {
        QPen dotted(textColor(), 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so 4 on the
        // right and bottom leaves the same 3-pixel margin as on the left and top.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void TbsSkinButton::drawFace(QPainter &painter) const
{
    const SkinControl element = skinElement(m_skinData, m_skinDataName);
    QString look = QStringLiteral("Picture");
    // The order decides: disabled wins over pressed, and pressed over hovered.
    if (!isEnabled())
        look = QStringLiteral("DisabledPicture");
    else if (isDown())
        look = QStringLiteral("DownPicture");
    else if (underMouse())
        look = QStringLiteral("ActivePicture");
    SkinPicture face = element.picture(look);
    // An element lacking the special picture falls back to its resting one before the plain face
    // is considered.
    if (face.isNull())
        face = element.picture(QStringLiteral("Picture"));
    if (!face.isNull()) {
        face.draw(painter, rect());
        return;
    }
    painter.fillRect(rect(), element.color(QStringLiteral("FaceColor"), palette().color(QPalette::Button)));
    drawButtonEdge(painter, rect(), palette(), isDown());
}

QColor TbsSkinButton::textColor() const
{
    const SkinControl element = skinElement(m_skinData, m_skinDataName);
    if (!isEnabled())
        return element.color(QStringLiteral("DisabledFontColor"),
                             palette().color(QPalette::Disabled, QPalette::ButtonText));
    const QColor normal = element.fontColor(palette().color(QPalette::ButtonText));
    // An element without ActiveFontColor keeps its normal text colour here.
    if (isDown() || underMouse())
        return element.color(QStringLiteral("ActiveFontColor"), normal);
    return normal;
}

void TbsSkinButton::drawContents(QPainter &painter) const
{
    const SkinControl element = skinElement(m_skinData, m_skinDataName);
    const QFont font = element.font();
    const QFontMetrics metrics(font);
    const QImage &glyph = !isEnabled() && !m_disabledGlyph.isNull() ? m_disabledGlyph : m_glyph;

    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const int gap = glyph.isNull() || text().isEmpty() ? 0 : glyphTextGap;
    const int contentWidth = glyph.width() + gap + textWidth;
    // A pressed button's contents sink by a pixel, as on a real key.
    const QPoint sink = isDown() ? QPoint(1, 1) : QPoint();
    const QRect area = rect().translated(sink);
    // In a button 76 wide, contents of 60 start at x = 8, or at 9 while pressed.
    int x = area.left() + (area.width() - contentWidth) / 2;

    if (!glyph.isNull()) {
        // Saving and restoring keeps the fading off the text drawn next.
        painter.save();
        if (!isEnabled() && m_disabledGlyph.isNull())
            painter.setOpacity(0.4);
        painter.drawImage(QPoint(x, area.top() + (area.height() - glyph.height()) / 2), glyph);
        painter.restore();
        x += glyph.width() + gap;
    }
    if (!text().isEmpty()) {
        painter.setFont(font);
        painter.setPen(textColor());
        painter.drawText(QRect(x, area.top(), textWidth, area.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
}

} // namespace dravik
