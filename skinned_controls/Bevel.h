#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace dravik {

// A one-pixel raised edge just inside `rect`: `light` along the top and left,
// `shadow` along the bottom and right. Swapping the colours sinks it.
void drawBevel(QPainter &painter, const QRect &rect, const QColor &light, const QColor &shadow);

// A one-pixel line all round just inside `rect`.
void drawFrameLine(QPainter &painter, const QRect &rect, const QColor &color);

} // namespace dravik
