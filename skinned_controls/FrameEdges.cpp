/*
 * Turns a point on a frameless window's border into a resize in three steps: the point gives a set
 * of edges, the set picks a cursor, and the same set with a drag distance gives the new rectangle.
 * Nothing is kept between calls, so the edges and starting rectangle of a drag have to be held by
 * the caller.
 */
#include "skinned_controls/FrameEdges.h"

#include <algorithm>

namespace dravik {

Qt::Edges frameEdgesAt(const QSize &size, const QMargins &border, const QPoint &pos)
{
    const QRect outer(QPoint(0, 0), size);
    if (!outer.contains(pos) || outer.marginsRemoved(border).contains(pos))
        return {};
    const bool onLeftOrRightBorder = pos.x() < border.left() || pos.x() >= size.width() - border.right();
    const bool onTopOrBottomBorder = pos.y() < border.top() || pos.y() >= size.height() - border.bottom();
    // Along the top and bottom borders a corner's grip reaches cornerReach
    // in from the side, and likewise down the side borders.
    Qt::Edges edges;
    // Left is tested before right, so a window narrower than two grips still yields one side. With
    // 4-pixel borders, (10, 2) lies on the top border and within 16 of the left side, so it gives
    // left and top.
    if (pos.x() < border.left() || (onTopOrBottomBorder && pos.x() < cornerReach))
        edges |= Qt::LeftEdge;
    else if (pos.x() >= size.width() - border.right() || (onTopOrBottomBorder && pos.x() >= size.width() - cornerReach))
        edges |= Qt::RightEdge;
    if (pos.y() < border.top() || (onLeftOrRightBorder && pos.y() < cornerReach))
        edges |= Qt::TopEdge;
    else if (pos.y() >= size.height() - border.bottom() ||
             (onLeftOrRightBorder && pos.y() >= size.height() - cornerReach))
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape resizeCursor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

QRect draggedEdges(const QRect &start, Qt::Edges edges, const QPoint &distance, const QSize &minimum)
{
    // Each edge is worked out from `start`, so `distance` is the whole way dragged, not the latest
    // step.
    QRect moved = start;
    // QRect::right() is left + width - 1, hence the + 1. From left 100 and right 299 with a
    // minimum width of 150, the left edge stops at 150.
    if (edges & Qt::LeftEdge)
        moved.setLeft(std::min(start.left() + distance.x(), start.right() + 1 - minimum.width()));
    if (edges & Qt::RightEdge)
        moved.setRight(std::max(start.right() + distance.x(), start.left() + minimum.width() - 1));
    if (edges & Qt::TopEdge)
        moved.setTop(std::min(start.top() + distance.y(), start.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge)
        moved.setBottom(std::max(start.bottom() + distance.y(), start.top() + minimum.height() - 1));
    return moved;
}

} // namespace dravik
