#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>

class QPainter;

namespace dravik {

// A piece of one of the skin's pictures, drawn nine-slice: the corners as
// they are, the edges stretched along, the middle stretched both ways.
// Margins of zero stretch the whole piece.
class SkinPicture {
public:
    SkinPicture() = default;
    SkinPicture(QImage piece, QMargins margins);

    bool isNull() const { return m_piece.isNull(); }
    QSize size() const { return m_piece.size(); }
    const QImage &image() const { return m_piece; }
    const QMargins &margins() const { return m_margins; }

    void draw(QPainter &painter, const QRect &target) const;

private:
    QImage m_piece;
    QMargins m_margins;
};

} // namespace dravik
