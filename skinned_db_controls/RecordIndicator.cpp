/*
 * Maps a dataset's state to the mark beside the current row, and paints such a mark into a cell.
 * The two steps are separate, so the painting works from the mark alone and knows nothing of the
 * dataset. Each shape is a set of whole-pixel offsets from the cell's centre, drawn with the pen
 * and brush set before its helper is called.
 */
#include "skinned_db_controls/RecordIndicator.h"

#include <QPainter>
#include <QPolygon>

namespace dravik {

namespace {

// The classic glyphs are a few pixels tall and drawn pixel-exact, so they
// stay crisp in an indicator column only eleven pixels wide.
void drawArrow(QPainter &painter, QPoint centre)
{
    // The polygon closes itself and the brush fills it: a right-pointing triangle from x - 2 to x
    // + 2.
    const QPolygon arrow({centre + QPoint(-2, -4), centre + QPoint(2, 0), centre + QPoint(-2, 4)});
    painter.drawPolygon(arrow);
}

void drawIBeam(QPainter &painter, QPoint centre)
{
    // The stem stops at 4 and the serifs sit at 5, leaving the centre column open there; the whole
    // mark is eleven pixels tall.
    painter.drawLine(centre + QPoint(0, -4), centre + QPoint(0, 4));
    painter.drawLine(centre + QPoint(-2, -5), centre + QPoint(-1, -5));
    painter.drawLine(centre + QPoint(1, -5), centre + QPoint(2, -5));
    painter.drawLine(centre + QPoint(-2, 5), centre + QPoint(-1, 5));
    painter.drawLine(centre + QPoint(1, 5), centre + QPoint(2, 5));
}

void drawStar(QPainter &painter, QPoint centre)
{
    painter.drawLine(centre + QPoint(0, -3), centre + QPoint(0, 3));
    painter.drawLine(centre + QPoint(-3, 0), centre + QPoint(3, 0));
    painter.drawLine(centre + QPoint(-2, -2), centre + QPoint(2, 2));
    painter.drawLine(centre + QPoint(-2, 2), centre + QPoint(2, -2));
}

} // namespace

RecordIndicator currentRecordIndicator(DataState state)
{
    switch (state) {
    case DataState::Edit:
        return RecordIndicator::Editing;
    case DataState::Insert:
        return RecordIndicator::Inserting;
    case DataState::Browse:
        return RecordIndicator::Current;
    case DataState::Inactive:
    case DataState::Opening:
        break;
    }
    // Inactive and Opening end here, so the row gets no mark.
    return RecordIndicator::None;
}

void drawRecordIndicator(QPainter &painter, const QRect &cell, RecordIndicator indicator, const QColor &color)
{
    if (indicator == RecordIndicator::None)
        return;
    // The painter is the caller's: its pen, brush and antialiasing hint come back with restore().
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(color);
    painter.setBrush(color);
    // Integer centre: a cell spanning x = 0 to 10 gives 5.
    const QPoint centre = cell.center();
    switch (indicator) {
    case RecordIndicator::Current:
        drawArrow(painter, centre);
        break;
    case RecordIndicator::Editing:
        drawIBeam(painter, centre);
        break;
    case RecordIndicator::Inserting:
        drawStar(painter, centre);
        break;
    case RecordIndicator::None:
        break;
    }
    painter.restore();
}

} // namespace dravik
