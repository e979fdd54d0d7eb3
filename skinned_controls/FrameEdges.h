#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace dravik {

// Which edges of a window's frame a point is on, for resizing by the border:
// `pos` in the window's coordinates, `size` the window's, `border` the
// frame's widths. A point on the border within cornerReach of a corner is on
// both edges of that corner; a point inside the border is on none.
Qt::Edges frameEdgesAt(const QSize &size, const QMargins &border, const QPoint &pos);

// How far along the border from a corner the corner's grip reaches.
inline constexpr int cornerReach = 16;

// The pointer that shows what dragging `edges` does (the arrow for none).
Qt::CursorShape resizeCursor(Qt::Edges edges);

// `start` with `edges` dragged by `distance`; an edge stops where the window
// would become smaller than `minimum`, and the opposite edges stay put.
QRect draggedEdges(const QRect &start, Qt::Edges edges, const QPoint &distance, const QSize &minimum);

} // namespace dravik
