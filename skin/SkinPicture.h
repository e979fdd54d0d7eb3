#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>

#include <memory>

class QPainter;

namespace dravik {

class SkinImageFile;

// A piece of one of the skin's pictures, drawn nine-slice: the corners as
// they are, the edges stretched along, the middle stretched both ways.
// Margins of zero stretch the whole piece. A piece of a skin's picture file
// is cut the first time it is drawn or asked for, and its copies share it.
class SkinPicture {
public:
    SkinPicture() = default;
    SkinPicture(QImage piece, QMargins margins);
    // `piece` lies inside `file`.
    SkinPicture(std::shared_ptr<const SkinImageFile> file, QRect piece, QMargins margins);

    bool isNull() const { return !m_piece; }
    QSize size() const;
    QImage image() const;
    const QMargins &margins() const { return m_margins; }

    void draw(QPainter &painter, const QRect &target) const;

private:
    class Piece;

    std::shared_ptr<const Piece> m_piece;
    QMargins m_margins;
};

} // namespace dravik
