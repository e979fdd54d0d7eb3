/*
 * Supplies the enabled and disabled pictures of a navigator button, cut from the skin's glyph
 * strip or drawn when that strip does not fit the stated sizes. navigatorGlyph picks one source
 * for both states, then halves the results when small glyphs are wanted. Drawn glyphs pass through
 * drawnGlyph, which prepares a transparent image and a coloured brush, and drawShape, which takes
 * its colour from that brush alone.
 */
#include "skinned_db_controls/NavigatorGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace dravik {

namespace {

// Drawn glyphs have the size of a usual large set.
constexpr int drawnGlyphSize = 16;

// Coordinates are laid out for a 16-pixel square. The painter must arrive without a pen and with
// the brush set: filled shapes use the brush directly, and stroked ones build a 2-pixel pen from
// its colour.
void drawShape(QPainter &painter, NavigatorButton button)
{
    const auto triangle = [&](QPointF a, QPointF b, QPointF c) { painter.drawPolygon(QPolygonF({a, b, c})); };
    switch (button) {
    case NavigatorButton::First:
        painter.drawRect(QRectF(3, 3, 2, 10));
        triangle({12, 3}, {6, 8}, {12, 13});
        break;
    case NavigatorButton::Prior:
        triangle({11, 3}, {5, 8}, {11, 13});
        break;
    case NavigatorButton::Next:
        triangle({5, 3}, {11, 8}, {5, 13});
        break;
    case NavigatorButton::Last:
        triangle({4, 3}, {10, 8}, {4, 13});
        painter.drawRect(QRectF(11, 3, 2, 10));
        break;
    case NavigatorButton::Insert:
        painter.drawRect(QRectF(7, 3, 2, 10));
        painter.drawRect(QRectF(3, 7, 10, 2));
        break;
    case NavigatorButton::Delete:
        painter.drawRect(QRectF(3, 7, 10, 2));
        break;
    case NavigatorButton::Edit:
        triangle({3, 11}, {8, 5}, {13, 11});
        break;
    case NavigatorButton::Post: {
        QPainterPath tick;
        tick.moveTo(3, 8);
        tick.lineTo(6.5, 12);
        tick.lineTo(13, 4);
        painter.strokePath(tick, QPen(painter.brush().color(), 2));
        break;
    }
    case NavigatorButton::Cancel: {
        const QPen pen(painter.brush().color(), 2);
        QPainterPath cross;
        cross.moveTo(4, 4);
        cross.lineTo(12, 12);
        cross.moveTo(12, 4);
        cross.lineTo(4, 12);
        painter.strokePath(cross, pen);
        break;
    }
    case NavigatorButton::Refresh: {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(3, 3, 10, 10), 60);
        // Angles are degrees counter-clockwise from three o'clock. Starting at 60 and sweeping 300
        // ends at 360, which leaves a gap at the upper right for the arrowhead.
        arc.arcTo(QRectF(3, 3, 10, 10), 60, 300);
        painter.strokePath(arc, QPen(painter.brush().color(), 2));
        triangle({9, 1}, {13, 4}, {9, 7});
        break;
    }
    }
}

QImage drawnGlyph(NavigatorButton button, const QColor &color)
{
    QImage glyph(drawnGlyphSize, drawnGlyphSize, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    drawShape(painter, button);
    return glyph;
}

QImage halfSize(const QImage &glyph)
{
    return glyph.scaled(glyph.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

NavigatorGlyph navigatorGlyph(const SkinControl &navigator, NavigatorButton button, bool large)
{
    const QImage strip = navigator.picture(QStringLiteral("Glyphs")).image();
    const int width = navigator.integer(QStringLiteral("GlyphWidth"), 0);
    const int height = navigator.integer(QStringLiteral("GlyphHeight"), 0);
    const int index = static_cast<int>(button);
    NavigatorGlyph glyph;
    // The strip must be wide enough for all ten buttons, 160 pixels at a glyph width of 16. The
    // test does not depend on the button, so one navigator never mixes skin glyphs with drawn
    // ones.
    if (!strip.isNull() && width > 0 && height > 0 && strip.width() >= width * navigatorButtonCount) {
        glyph.enabled = strip.copy(index * width, 0, width, height);
        // A second row of glyphs is optional. At 16 by 16, Delete (index 5) is cut at x 80, and
        // its disabled picture at y 16 only if the strip is at least 32 high.
        if (strip.height() >= 2 * height)
            glyph.disabled = strip.copy(index * width, height, width, height);
    } else {
        glyph.enabled = drawnGlyph(button, Qt::black);
        glyph.disabled = drawnGlyph(button, Qt::gray);
    }
    if (!large) {
        glyph.enabled = halfSize(glyph.enabled);
        // A strip with a single row leaves no disabled picture to scale.
        if (!glyph.disabled.isNull())
            glyph.disabled = halfSize(glyph.disabled);
    }
    return glyph;
}

} // namespace dravik
