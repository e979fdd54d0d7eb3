/*
 * Draws a piece of a picture into a rectangle of another size by cutting both into three columns
 * and three rows and painting cell by cell. The pixels sit in a Piece that copies of a SkinPicture
 * share, so the cut made by the first draw() or image() serves them all. size() answers without
 * cutting or decoding.
 */
#include "skin/SkinPicture.h"

#include "skin/SkinImageFile.h"

#include <QPainter>

#include <utility>

namespace dravik {

namespace {

// The three spans one axis is cut into: the two fixed ends and the stretched
// middle. When the target is shorter than both ends together, the ends shrink
// in proportion so that neither one overlaps the other.
struct Spans {
    int first;
    int middle;
    int last;
};

Spans fitSpans(int firstEnd, int lastEnd, int length)
{
    const int ends = firstEnd + lastEnd;
    // Ends of 4 and 6 in a length of 30 leave a middle of 20.
    if (ends <= length)
        return {firstEnd, length - ends, lastEnd};
    // Ends of 4 and 6 in a length of 5 give 4 * 5 / 10 = 2 and 5 - 2 = 3: the last end takes what
    // rounding leaves, so the spans still add up to the length.
    const int first = ends == 0 ? 0 : firstEnd * length / ends;
    return {first, 0, length - first};
}

} // namespace

// The pixels of a piece: given as they are, or cut from its file when first
// needed.
class SkinPicture::Piece {
public:
    explicit Piece(QImage image) : m_size(image.size()), m_image(std::move(image)) {}
    Piece(std::shared_ptr<const SkinImageFile> file, QRect rect)
        : m_file(std::move(file)), m_rect(rect), m_size(rect.size())
    {
    }

    QSize size() const { return m_size; }

    const QImage &image() const
    {
        if (m_file) {
            m_image = m_file->image().copy(m_rect);
            // An empty m_file marks the cut as done, and letting go of it means this piece no
            // longer keeps the whole decoded picture in memory.
            m_file.reset();
        }
        return m_image;
    }

private:
    mutable std::shared_ptr<const SkinImageFile> m_file;
    QRect m_rect;
    QSize m_size;
    mutable QImage m_image;
};

SkinPicture::SkinPicture(QImage piece, QMargins margins)
    : m_piece(piece.isNull() ? nullptr : std::make_shared<const Piece>(std::move(piece))), m_margins(margins)
{
}

SkinPicture::SkinPicture(std::shared_ptr<const SkinImageFile> file, QRect piece, QMargins margins)
    : m_piece(std::make_shared<const Piece>(std::move(file), piece)), m_margins(margins)
{
}

QSize SkinPicture::size() const { return m_piece ? m_piece->size() : QSize(); }

QImage SkinPicture::image() const { return m_piece ? m_piece->image() : QImage(); }

void SkinPicture::draw(QPainter &painter, const QRect &target) const
{
    if (isNull() || target.isEmpty())
        return;
    const QImage &piece = m_piece->image();
    // A piece 20 wide with side margins of 3 and 5 is cut into 3, 12 and 5; on a target 50 wide
    // those land on 3, 42 and 5.
    const int sourceColumns[] = {m_margins.left(), piece.width() - m_margins.left() - m_margins.right(),
                                 m_margins.right()};
    const int sourceRows[] = {m_margins.top(), piece.height() - m_margins.top() - m_margins.bottom(),
                              m_margins.bottom()};
    const Spans columns = fitSpans(m_margins.left(), m_margins.right(), target.width());
    const Spans rows = fitSpans(m_margins.top(), m_margins.bottom(), target.height());
    const int targetColumns[] = {columns.first, columns.middle, columns.last};
    const int targetRows[] = {rows.first, rows.middle, rows.last};

    int sourceY = 0;
    int targetY = target.top();
    for (int row = 0; row < 3; ++row) {
        int sourceX = 0;
        int targetX = target.left();
        for (int column = 0; column < 3; ++column) {
            const QRect from(sourceX, sourceY, sourceColumns[column], sourceRows[row]);
            const QRect to(targetX, targetY, targetColumns[column], targetRows[row]);
            // With zero margins only the middle cell has any area. The offsets below advance past
            // a skipped cell too, so the next one still lands in its place.
            if (!from.isEmpty() && !to.isEmpty())
                painter.drawImage(to, piece, from);
            sourceX += sourceColumns[column];
            targetX += targetColumns[column];
        }
        sourceY += sourceRows[row];
        targetY += targetRows[row];
    }
}

} // namespace dravik
