/*
 * Paints one-pixel edges as four filled strips; the button edge and the frame line only choose the
 * colours and leave the painting to drawBevel.
 */
#include "skinned_controls/Bevel.h"

#include <QPainter>

namespace dravik {

void drawBevel(QPainter &painter, const QRect &rect, const QColor &light, const QColor &shadow)
{
    // An empty rectangle has its bottom above its top, so the strips would land outside it.
    if (rect.isEmpty())
        return;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), light);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), light);
    // Painted last, the shadow takes the bottom-left and top-right corners.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), shadow);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), shadow);
}

void drawButtonEdge(QPainter &painter, const QRect &rect, const QPalette &palette, bool down)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    if (down)
        drawBevel(painter, rect, shadow, light);
    else
        drawBevel(painter, rect, light, shadow);
}

void drawFrameLine(QPainter &painter, const QRect &rect, const QColor &color)
{
    drawBevel(painter, rect, color, color);
}

} // namespace dravik
