#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

class QPainter;

namespace dravik {

// A one-pixel raised edge just inside `rect`: `light` along the top and left,
// `shadow` along the bottom and right. Swapping the colours sinks it.
void drawBevel(QPainter &painter, const QRect &rect, const QColor &light, const QColor &shadow);

// A push button's edge drawn from `palette` where the skin gives no picture:
// raised (Light over Dark) at rest, sunk while `down`.
void drawButtonEdge(QPainter &painter, const QRect &rect, const QPalette &palette, bool down);

// A one-pixel line all round just inside `rect`.
void drawFrameLine(QPainter &painter, const QRect &rect, const QColor &color);

} // namespace dravik
