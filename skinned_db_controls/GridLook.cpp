/*
 * Gathers a grid's colours, font and fixed picture from a skin element into one plain value, and
 * draws a fixed cell from that value. Each colour is read together with a palette colour as its
 * fallback. In drawFixedCell a picture decides the whole appearance, so the fixed colour and the
 * line colour count only without one.
 */
#include "skinned_db_controls/GridLook.h"

#include <QPainter>
#include <QRect>

namespace dravik {

GridLook GridLook::of(const SkinControl &element, const QPalette &system)
{
    GridLook look;
    look.faceColor = element.color(QStringLiteral("FaceColor"), system.color(QPalette::Base));
    look.fontColor = element.fontColor(system.color(QPalette::Text));
    look.fixedColor = element.color(QStringLiteral("FixedColor"), system.color(QPalette::Button));
    look.fixedFontColor = element.color(QStringLiteral("FixedFontColor"), system.color(QPalette::ButtonText));
    look.fixedPicture = element.picture(QStringLiteral("FixedPicture"));
    look.selectionColor = element.color(QStringLiteral("SelectionColor"), system.color(QPalette::Highlight));
    look.selectionFontColor =
        element.color(QStringLiteral("SelectionFontColor"), system.color(QPalette::HighlightedText));
    look.font = element.font();
    return look;
}

void drawFixedCell(QPainter &painter, const QRect &cell, const GridLook &look, const QColor &lineColor)
{
    if (!look.fixedPicture.isNull()) {
        look.fixedPicture.draw(painter, cell);
        return;
    }
    painter.fillRect(cell, look.fixedColor);
    // The light edges stop one pixel short to leave the corners to the grid lines: in a cell 64
    // pixels wide at x 0, the top edge runs from 0 to 62 and the right line stands at 63.
    painter.setPen(look.fixedColor.lighter(150));
    painter.drawLine(cell.topLeft(), cell.topRight() - QPoint(1, 0));
    painter.drawLine(cell.topLeft(), cell.bottomLeft() - QPoint(0, 1));
    painter.setPen(lineColor);
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
}

} // namespace dravik
