#pragma once

#include "skin/SkinControl.h"
#include "skin/SkinPicture.h"

#include <QColor>
#include <QFont>
#include <QPalette>

class QPainter;
class QRect;

namespace dravik {

// How a data grid draws, read from its skin element ("grid"): the cells'
// face and font, the fixed cells (column titles and indicator column) and
// the selected cell. What the skin leaves out comes from the system colours
// a plain grid uses.
struct GridLook {
    QColor faceColor;
    QColor fontColor;
    QColor fixedColor;
    QColor fixedFontColor;
    SkinPicture fixedPicture;
    QColor selectionColor;
    QColor selectionFontColor;
    QFont font;

    // `element` may be null (no skin): then every colour is a system one.
    static GridLook of(const SkinControl &element, const QPalette &system);
};

// A fixed cell's face: the skin's fixed picture, which carries its own edges,
// or else the fixed colour with a raised edge and the grid lines along its
// right and bottom.
void drawFixedCell(QPainter &painter, const QRect &cell, const GridLook &look, const QColor &lineColor);

} // namespace dravik
