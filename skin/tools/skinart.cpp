// skinart: draws the pictures of the two skins of our own, Jade and Ember.
// This program is where their pictures come from; the PNG files under
// skin/skins/<name>/ are its output and are never edited by hand.
//
//   skinart write <skins folder>   draws every picture into <skins folder>/<skin>/
//   skinart check <skins folder>   exits 1 when a stored picture differs from
//                                  what this program draws (run by the tests)
//
// Qt Gui only, no text: the pictures must not depend on the fonts installed.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// The values that differ between the skins: the drawing functions take the geometry from their own
// code and the colours from here, apart from the fixed ones in messageIcons. A colour left unset
// would be an invalid QColor and not an error, so a new field has to be assigned in both jade()
// and ember().
struct Palette {
    // Name of the skin's subfolder below the skins folder; main() builds the picture paths from
    // it.
    QString folder;
    // The frame colours have a second use in scrollBar: frameLight fills the thumb at rest and
    // frameMid fills it while pressed.
    QColor frameDark, frameMid, frameLight, face, clientEdge;
    QColor captionTop, captionBottom, inactiveTop, inactiveBottom;
    // The fills and the edge are translucent in both skins and are stored that way in the picture,
    // so whatever lies behind the button tints it.
    QColor captionButtonFill, captionButtonHover, captionButtonDown, captionButtonEdge, captionGlyph;
    QColor buttonTop, buttonBottom, buttonEdge;
    QColor hoverTop, hoverBottom, hoverEdge;
    QColor downTop, downBottom, downEdge;
    QColor disabledFace, disabledEdge;
    // statusPanel and the scroll bar track use the light and shadow in swapped places to look
    // sunk; panelShadow also fills the pressed track.
    QColor panelFace, panelLight, panelShadow;
    QColor statusFace;
    QColor fixedTop, fixedBottom, gridLine;
    QColor listFace, listEdge;
    QColor menuFace, menuEdge, selection;
    QColor hintFace, hintEdge;
    // `glyph` colours both the navigator symbols and the scroll bar arrows, so it has to stand out
    // against the button faces too.
    QColor glyph, glyphDisabled;
    QColor informationFill, confirmationFill;
};

Palette jade()
{
    Palette p;
    p.folder = QStringLiteral("jade");
    p.frameDark = QColor(0x1e5b3e);
    p.frameMid = QColor(0x3c8a62);
    p.frameLight = QColor(0x86c9a4);
    p.face = QColor(0xe6f2ea);
    p.clientEdge = QColor(0x2c6e4c);
    p.captionTop = QColor(0x4fae7c);
    p.captionBottom = QColor(0x2a7a52);
    p.inactiveTop = QColor(0xb3cdbd);
    p.inactiveBottom = QColor(0x94b3a0);
    p.captionButtonFill = QColor(255, 255, 255, 40);
    p.captionButtonHover = QColor(255, 255, 255, 110);
    p.captionButtonDown = QColor(0, 40, 20, 90);
    p.captionButtonEdge = QColor(255, 255, 255, 150);
    p.captionGlyph = QColor(0xffffff);
    p.buttonTop = QColor(0xf4fbf6);
    p.buttonBottom = QColor(0xcfe7d8);
    p.buttonEdge = QColor(0x4f8f6c);
    p.hoverTop = QColor(0xffffff);
    p.hoverBottom = QColor(0xdcf3e4);
    p.hoverEdge = QColor(0x2a9a60);
    p.downTop = QColor(0xaed3bc);
    p.downBottom = QColor(0xc8e4d2);
    p.downEdge = QColor(0x2a6a4a);
    p.disabledFace = QColor(0xe1e8e3);
    p.disabledEdge = QColor(0xa9bab0);
    p.panelFace = QColor(0xdcece2);
    p.panelLight = QColor(0xffffff);
    p.panelShadow = QColor(0x8fb8a0);
    p.statusFace = QColor(0xd3e6da);
    p.fixedTop = QColor(0xe4f2e9);
    p.fixedBottom = QColor(0xc4e0cf);
    p.gridLine = QColor(0x8fb8a0);
    p.listFace = QColor(0xffffff);
    p.listEdge = QColor(0x4f8f6c);
    p.menuFace = QColor(0xf2f8f4);
    p.menuEdge = QColor(0x6aa485);
    p.selection = QColor(0x276e48);
    p.hintFace = QColor(0xf6fff4);
    p.hintEdge = QColor(0x2a7a52);
    p.glyph = QColor(0x1e6b45);
    p.glyphDisabled = QColor(0xa3bcae);
    p.informationFill = QColor(0x2f8f5f);
    p.confirmationFill = QColor(0x3a7fa8);
    return p;
}

Palette ember()
{
    Palette p;
    p.folder = QStringLiteral("ember");
    p.frameDark = QColor(0x140c07);
    p.frameMid = QColor(0x4a3020);
    p.frameLight = QColor(0x8a5a36);
    p.face = QColor(0x3b2a20);
    p.clientEdge = QColor(0x1c120c);
    p.captionTop = QColor(0xe07a2a);
    p.captionBottom = QColor(0x9a4310);
    p.inactiveTop = QColor(0x6f5444);
    p.inactiveBottom = QColor(0x574032);
    p.captionButtonFill = QColor(255, 220, 180, 35);
    p.captionButtonHover = QColor(255, 200, 140, 100);
    p.captionButtonDown = QColor(40, 10, 0, 110);
    p.captionButtonEdge = QColor(255, 225, 190, 140);
    p.captionGlyph = QColor(0xfff1e0);
    p.buttonTop = QColor(0x6e4c36);
    p.buttonBottom = QColor(0x4e3424);
    p.buttonEdge = QColor(0xc8742e);
    p.hoverTop = QColor(0x86603f);
    p.hoverBottom = QColor(0x5e3f2a);
    p.hoverEdge = QColor(0xf09a48);
    p.downTop = QColor(0x2e1d12);
    p.downBottom = QColor(0x44291a);
    p.downEdge = QColor(0xa85a1e);
    p.disabledFace = QColor(0x44362d);
    p.disabledEdge = QColor(0x6b584b);
    p.panelFace = QColor(0x4a3426);
    p.panelLight = QColor(0x7a563c);
    p.panelShadow = QColor(0x1e130c);
    p.statusFace = QColor(0x33241a);
    p.fixedTop = QColor(0x654632);
    p.fixedBottom = QColor(0x4a3222);
    p.gridLine = QColor(0x7a5540);
    p.listFace = QColor(0x2a1d15);
    p.listEdge = QColor(0xc8742e);
    p.menuFace = QColor(0x2e2018);
    p.menuEdge = QColor(0x8a5a36);
    p.selection = QColor(0xa04812);
    p.hintFace = QColor(0x4a3224);
    p.hintEdge = QColor(0xe08a3c);
    p.glyph = QColor(0xf4a444);
    p.glyphDisabled = QColor(0x7a6352);
    p.informationFill = QColor(0xc8661e);
    p.confirmationFill = QColor(0x4c86a8);
    return p;
}

QImage blank(int width, int height)
{
    // samePixels compares against this format, so a change here has to be made there as well.
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Without the fill, rounded corners and gaps between
    // glyphs would contain garbage, and check could fail from one run to the next.
    image.fill(Qt::transparent);
    return image;
}

QLinearGradient vertical(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    // Only the height of `rect` matters, as the gradient line is vertical. QRectF's bottom is top
    // plus height, so a 22-pixel bar starting at 4 runs from 4 to 26. The points are in painter
    // coordinates, so pass the rectangle of the shape being filled.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

// One-pixel lines along the inside of `rect`: `topLeft` on the top and left
// edges, `bottomRight` on the others. Raised when the first is the lighter.
void bevel(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight)
{
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    // The second colour goes on last and so owns the bottom-left and top-right corner pixels;
    // `topLeft` keeps only its own corner. QRect's bottom() and right() are the last pixels
    // inside: 15 for a 16-pixel square at 0.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

QPen roundPen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The window outline, 64x64: 4-pixel border, 22-pixel caption zone under the
// top border, the client area in the face colour.
QImage frame(const Palette &p)
{
    QImage image = blank(64, 64);
    QPainter painter(&image);
    // The layers go from the outside in. This fill remains visible only in the parts of the border
    // that the later steps leave alone.
    painter.fillRect(image.rect(), p.frameMid);
    bevel(painter, image.rect(), p.frameDark, p.frameDark);
    // The second ring, one pixel further in, covers pixels 1 to 62 and gives the border a raised
    // look inside the dark outline.
    bevel(painter, image.rect().adjusted(1, 1, -1, -1), p.frameLight, p.frameDark.lighter(130));
    painter.fillRect(QRect(4, 4, 56, 22), vertical(QRectF(4, 4, 56, 22), p.captionTop, p.captionBottom));
    // The heights have to add up to the picture: 4 of border, 22 of caption, 34 of client area and
    // 4 of border make 64.
    painter.fillRect(QRect(4, 26, 56, 34), p.face);
    // This ring lies one pixel outside the client area, at x 3 and 60 and y 25 and 60. Its top
    // line replaces the last row of the caption, so it must be drawn after the caption fill.
    bevel(painter, QRect(3, 25, 58, 36), p.clientEdge, p.frameLight);
    return image;
}

void captionBar(QPainter &painter, const QRect &rect, const QColor &top, const QColor &bottom)
{
    painter.fillRect(rect, vertical(rect, top, bottom));
    // A lighter first row and a darker last row go over the gradient, so the bar stands out from
    // what borders it.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), top.lighter(125));
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottom.darker(130));
}

// Active caption bar on top, inactive below, 64x22 each.
QImage caption(const Palette &p)
{
    QImage image = blank(64, 44);
    QPainter painter(&image);
    captionBar(painter, QRect(0, 0, 64, 22), p.captionTop, p.captionBottom);
    // The second bar starts at row 22, directly below the first, and its gradient starts there too
    // because captionBar builds it from the same rectangle.
    captionBar(painter, QRect(0, 22, 64, 22), p.inactiveTop, p.inactiveBottom);
    return image;
}

using Glyph = std::function<void(QPainter &, const QColor &)>;

// The caption buttons' symbols on an 18x18 cell.
QList<Glyph> captionGlyphs()
{
    // The position in this list is the button's column in the picture, so reordering it moves the
    // symbols. The functions draw from the cell's origin and leave their pen behind;
    // captionButtons shifts the painter beforehand and restores it afterwards.
    return {
        [](QPainter &g, const QColor &c) { // system menu: a small window
            g.setPen(QPen(c, 1));
            // The half-pixel coordinates keep one-pixel lines sharp under antialiasing: a pen
            // centred on 4.5 covers 4 to 5, exactly one pixel. drawRect also fills with the
            // current brush, which captionButtons has set to the button's fill, so the inside
            // receives that translucent colour a second time.
            g.drawRect(QRectF(4.5, 5.5, 9, 7));
            g.fillRect(QRectF(4.5, 5.5, 9, 2.5), c);
        },
        [](QPainter &g, const QColor &c) { g.fillRect(QRectF(5, 11, 8, 2), c); }, // minimise
        [](QPainter &g, const QColor &c) {                                        // maximise
            g.setPen(QPen(c, 1));
            g.drawRect(QRectF(4.5, 4.5, 9, 9));
            g.fillRect(QRectF(4.5, 4.5, 9, 2), c);
        },
        [](QPainter &g, const QColor &c) { // restore: two windows
            g.setPen(QPen(c, 1));
            // The rear window is an open line that starts at y 7 and ends at x 11, just where the
            // outline of the front window begins. A full rectangle would show through the front
            // one, which is not opaque.
            g.drawPolyline(QPolygonF(
                {QPointF(7.5, 7), QPointF(7.5, 3.5), QPointF(14.5, 3.5), QPointF(14.5, 10.5), QPointF(11, 10.5)}));
            g.drawRect(QRectF(3.5, 7.5, 7, 7));
            g.fillRect(QRectF(3.5, 7.5, 7, 2), c);
        },
        [](QPainter &g, const QColor &c) { // roll up: a chevron over a bar
            g.setPen(roundPen(c, 2));
            // y grows downwards, so the middle point at 6 is the tip and the chevron points up.
            g.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(9, 6), QPointF(13, 10)}));
            g.fillRect(QRectF(5, 12, 8, 1.5), c);
        },
        [](QPainter &g, const QColor &c) { // close
            g.setPen(roundPen(c, 2));
            g.drawLine(QPointF(5.5, 5.5), QPointF(12.5, 12.5));
            g.drawLine(QPointF(12.5, 5.5), QPointF(5.5, 12.5));
        },
        [](QPainter &g, const QColor &c) { // roll down: the roll-up symbol upside down
            // The roll-up symbol mirrored about the cell's middle, y 9: the bar at 12 to 13.5
            // becomes 4.5 to 6, and the chevron's 10, 6, 10 becomes 8, 12, 8.
            g.fillRect(QRectF(5, 4.5, 8, 1.5), c);
            g.setPen(roundPen(c, 2));
            g.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(9, 12), QPointF(13, 8)}));
        },
    };
}

// Seven buttons (system menu, minimise, maximise, restore, roll-up, close,
// roll-down) across, 18x18 each; rows: normal, under the mouse, pressed.
QImage captionButtons(const Palette &p)
{
    // The width has to match the number of entries in captionGlyphs(); an eighth symbol would fall
    // outside the picture and be clipped away without any error.
    QImage image = blank(7 * 18, 54);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<Glyph> glyphs = captionGlyphs();
    // In row order: the index is `look`, where 2 is the pressed row.
    const QColor fills[] = {p.captionButtonFill, p.captionButtonHover, p.captionButtonDown};
    for (int look = 0; look < 3; ++look) {
        for (int button = 0; button < glyphs.size(); ++button) {
            // Saving and restoring per cell keeps the shifts from adding up and drops the pen a
            // symbol leaves set. Button 5 in row 1, for example, is drawn from (90, 18).
            painter.save();
            painter.translate(button * 18, look * 18);
            painter.setPen(QPen(p.captionButtonEdge, 1));
            painter.setBrush(fills[look]);
            // From 0.5 to 17.5 the one-pixel edge covers pixels 0 to 17, filling the cell without
            // spilling into its neighbours.
            painter.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 3, 3);
            // Only the symbol moves when pressed, one pixel right and down, so this shift must
            // come after the button's plate is drawn.
            if (look == 2)
                painter.translate(1, 1);
            glyphs[button](painter, p.captionGlyph);
            painter.restore();
        }
    }
    return image;
}

void buttonFace(QPainter &painter, int top, const QColor &faceTop, const QColor &faceBottom, const QColor &edge)
{
    // `top` is the first row of the look. With 22 the edge runs from 22.5 to 43.5 and covers rows
    // 22 to 43, so stacked looks touch but do not overlap.
    const QRectF rect(0.5, top + 0.5, 23, 21);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(vertical(rect, faceTop, faceBottom));
    painter.drawRoundedRect(rect, 3, 3);
}

// Push button looks stacked, 24x22 each: normal, under the mouse, pressed,
// disabled.
QImage button(const Palette &p)
{
    QImage image = blank(24, 88);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    buttonFace(painter, 0, p.buttonTop, p.buttonBottom, p.buttonEdge);
    buttonFace(painter, 22, p.hoverTop, p.hoverBottom, p.hoverEdge);
    buttonFace(painter, 44, p.downTop, p.downBottom, p.downEdge);
    // The same colour at both ends gives a flat face, which sets the disabled look apart from the
    // shaded ones.
    buttonFace(painter, 66, p.disabledFace, p.disabledFace, p.disabledEdge);
    return image;
}

QImage panel(const Palette &p)
{
    QImage image = blank(16, 16);
    QPainter painter(&image);
    painter.fillRect(image.rect(), p.panelFace);
    // Light over shadow makes the panel look raised in both skins.
    bevel(painter, image.rect(), p.panelLight, p.panelShadow);
    return image;
}

QImage statusPanel(const Palette &p)
{
    QImage image = blank(16, 16);
    QPainter painter(&image);
    painter.fillRect(image.rect(), p.statusFace);
    // The colours are swapped against panel(), so the status panel looks sunk.
    bevel(painter, image.rect(), p.panelShadow, p.panelLight);
    return image;
}

// A title or indicator cell of the grid, 16x20.
QImage gridFixedCell(const Palette &p)
{
    QImage image = blank(16, 20);
    QPainter painter(&image);
    painter.fillRect(image.rect(), vertical(image.rect(), p.fixedTop, p.fixedBottom));
    // The edge goes over the gradient; its right and bottom lines in the grid line colour separate
    // a cell from its neighbours.
    bevel(painter, image.rect(), p.fixedTop.lighter(110), p.gridLine);
    return image;
}

QImage listBox(const Palette &p)
{
    QImage image = blank(16, 16);
    QPainter painter(&image);
    painter.fillRect(image.rect(), p.listFace);
    // One colour on all four sides gives a plain outline with no raised or sunken look.
    bevel(painter, image.rect(), p.listEdge, p.listEdge);
    return image;
}

// Menu pieces side by side, 16x20 each: background, item, selected item.
QImage menu(const Palette &p)
{
    QImage image = blank(48, 20);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 16, 20), p.menuFace);
    bevel(painter, QRect(0, 0, 16, 20), p.menuEdge, p.menuEdge);
    // The plain item has the background's fill but no outline, so a row of items shows no lines
    // between them.
    painter.fillRect(QRect(16, 0, 16, 20), p.menuFace);
    // Switched on only now, for the rounded selection; the two pieces before it consist of
    // whole-pixel rectangles and need no smoothing.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(p.selection.darker(120), 1));
    painter.setBrush(vertical(QRectF(32, 0, 16, 20), p.selection.lighter(115), p.selection));
    // The corners outside the rounding stay transparent, so the menu background can show through
    // there.
    painter.drawRoundedRect(QRectF(32.5, 0.5, 15, 19), 3, 3);
    return image;
}

QPolygonF triangle(QPointF a, QPointF b, QPointF c) { return QPolygonF({a, b, c}); }

// Scroll bar pieces across, 16x16 each: the up, down, left and right arrow
// buttons, the track and the thumb; rows: normal, pressed. Track and thumb
// are stretched along either bar, so neither has a direction of its own.
QImage scrollBar(const Palette &p)
{
    QImage image = blank(96, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Points are relative to a 16x16 cell, and the order is the column order. Each arrow is moved
    // to its place when drawn.
    const QPolygonF arrows[] = {
        triangle({4, 10}, {12, 10}, {8, 5.5}), // up
        triangle({4, 6}, {12, 6}, {8, 10.5}),  // down
        triangle({10, 4}, {10, 12}, {5.5, 8}), // left
        triangle({6, 4}, {6, 12}, {10.5, 8}),  // right
    };
    for (int look = 0; look < 2; ++look) {
        const bool down = look == 1;
        const int top = look * 16;
        for (int arrow = 0; arrow < 4; ++arrow) {
            // The pressed left arrow, for example, has arrow 2 and top 16, so its cell starts at
            // (32.5, 16.5).
            const QRectF cell(arrow * 16 + 0.5, top + 0.5, 15, 15);
            painter.setPen(QPen(down ? p.downEdge : p.buttonEdge, 1));
            painter.setBrush(vertical(cell, down ? p.downTop : p.buttonTop, down ? p.downBottom : p.buttonBottom));
            painter.drawRoundedRect(cell, 2, 2);
            // Without this the arrow would get the button's edge as its own outline and grow by
            // half a pixel on each side.
            painter.setPen(Qt::NoPen);
            painter.setBrush(p.glyph);
            // The arrow moves to its cell and, when pressed, one pixel further right and down: the
            // pressed left arrow shifts by (33, 17).
            painter.drawPolygon(arrows[arrow].translated(arrow * 16 + (down ? 1 : 0), top + (down ? 1 : 0)));
        }
        // The track is made of whole-pixel rectangles and is drawn unsmoothed. Smoothing has to
        // return before the thumb, or its rounded corners and the arrows of the next row would
        // come out jagged.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRect track(64, top, 16, 16);
        painter.fillRect(track, down ? p.panelShadow : p.statusFace);
        bevel(painter, track, p.panelShadow, p.panelLight);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF thumb(80.5, top + 0.5, 15, 15);
        painter.setPen(QPen(down ? p.downEdge : p.buttonEdge, 1));
        // A single colour in place of the arrow buttons' vertical gradient, which would look wrong
        // when the thumb lies along a horizontal bar.
        painter.setBrush(down ? p.frameMid : p.frameLight);
        painter.drawRoundedRect(thumb, 3, 3);
    }
    return image;
}

QImage hint(const Palette &p)
{
    QImage image = blank(16, 16);
    QPainter painter(&image);
    painter.fillRect(image.rect(), p.hintFace);
    bevel(painter, image.rect(), p.hintEdge, p.hintEdge);
    return image;
}

// The navigator's symbols on a 16x16 cell, in button order.
QList<Glyph> navigatorGlyphs()
{
    // Shared by the solid symbols. It leaves its pen and brush set, which is harmless because
    // navigatorGlyphSheet restores the painter after each symbol. The functions below capture it
    // by value, since they are called after this local variable is gone.
    const auto filled = [](QPainter &g, const QColor &c, const QPolygonF &shape) {
        g.setPen(Qt::NoPen);
        g.setBrush(c);
        g.drawPolygon(shape);
    };
    return {
        [=](QPainter &g, const QColor &c) { // first
            // The bar ends at x 5 and the triangle's tip is at 6, which leaves a one-pixel gap
            // between them.
            g.fillRect(QRectF(3, 3, 2, 10), c);
            filled(g, c, triangle({12, 3}, {12, 13}, {6, 8}));
        },
        [=](QPainter &g, const QColor &c) {
            filled(g, c, triangle({11, 3}, {11, 13}, {5, 8}));
        }, // prior
        [=](QPainter &g, const QColor &c) {
            filled(g, c, triangle({5, 3}, {5, 13}, {11, 8}));
        },                                  // next
        [=](QPainter &g, const QColor &c) { // last
            // "First" mirrored about x 8: the triangle's 12 and 6 become 4 and 10, and the bar
            // moves from 3 to 5 over to 11 to 13. Change the two together to keep them a pair.
            filled(g, c, triangle({4, 3}, {4, 13}, {10, 8}));
            g.fillRect(QRectF(11, 3, 2, 10), c);
        },
        [](QPainter &g, const QColor &c) { // insert
            // Two bars, each two pixels thick, cross at the cell's centre, 7 to 9 both ways. The
            // minus of "delete" is the horizontal bar alone, so the two symbols line up.
            g.fillRect(QRectF(7, 3, 2, 10), c);
            g.fillRect(QRectF(3, 7, 10, 2), c);
        },
        [](QPainter &g, const QColor &c) { g.fillRect(QRectF(3, 7, 10, 2), c); }, // delete
        [=](QPainter &g, const QColor &c) {
            filled(g, c, triangle({3, 11}, {13, 11}, {8, 4}));
        },                                 // edit
        [](QPainter &g, const QColor &c) { // post
            g.setPen(roundPen(c, 2.2));
            g.setBrush(Qt::NoBrush);
            g.drawPolyline(QPolygonF({QPointF(3.5, 8.5), QPointF(6.5, 11.5), QPointF(12.5, 4.5)}));
        },
        [](QPainter &g, const QColor &c) { // cancel
            g.setPen(roundPen(c, 2.2));
            g.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
            g.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
        },
        [=](QPainter &g, const QColor &c) { // refresh: a circular arrow
            g.setPen(roundPen(c, 2));
            g.setBrush(Qt::NoBrush);
            // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arc
            // starts at 100 degrees, just left of the top, and sweeps 280 to end at 20, leaving an
            // 80-degree gap at the upper right.
            g.drawArc(QRectF(3.5, 3.5, 9, 9), 100 * 16, 280 * 16);
            // The arrowhead sits on the arc's start, near (7.2, 3.6), and points right into the
            // gap.
            filled(g, c, triangle({7, 1}, {7, 7.5}, {11.5, 4.2}));
        },
    };
}

// Ten glyphs across, 16x16 each; the disabled row below.
QImage navigatorGlyphSheet(const Palette &p)
{
    // Ten columns of 16 pixels, which has to agree with the length of navigatorGlyphs(); columns
    // beyond that would be clipped.
    QImage image = blank(160, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<Glyph> glyphs = navigatorGlyphs();
    const QColor colors[] = {p.glyph, p.glyphDisabled};
    for (int row = 0; row < 2; ++row) {
        for (int index = 0; index < glyphs.size(); ++index) {
            painter.save();
            painter.translate(index * 16, row * 16);
            // Both rows use the same shapes and differ only in colour, so enabling a button does
            // not make its symbol jump.
            glyphs[index](painter, colors[row]);
            painter.restore();
        }
    }
    return image;
}

void exclamationMark(QPainter &g, qreal top, const QColor &c)
{
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    // The corner radius is half the bar's width, so its ends are half circles. With `top` 10 the
    // bar spans 10 to 20 and the dot below it 22.1 to 25.9, inside the warning triangle that ends
    // at 29.
    g.drawRoundedRect(QRectF(14.5, top, 3, 10), 1.5, 1.5);
    g.drawEllipse(QPointF(16, top + 14), 1.9, 1.9);
}

// Four 32x32 icons across: warning, error, information, confirmation.
QImage messageIcons(const Palette &p)
{
    QImage image = blank(128, 32);
    // The painter is not saved between icons: each translate(32, 0) adds to the one before, so the
    // icons have to stay in this order, and each is drawn in coordinates from 0 to 32.
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);

    // Warning: an exclamation mark in an amber triangle.
    g.setPen(QPen(QColor(0x8a5a00), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The warning and error icons use fixed colours and look the same in both skins; only the two
    // discs follow the palette.
    g.setBrush(vertical(QRectF(0, 2, 32, 28), QColor(0xffd84a), QColor(0xf0a800)));
    g.drawPolygon(triangle({16, 2.5}, {30.5, 29}, {1.5, 29}));
    exclamationMark(g, 10, QColor(0x2a1a00));

    // Error: a stop sign with a white cross.
    g.translate(32, 0);
    QPolygonF octagon;
    for (int corner = 0; corner < 8; ++corner) {
        // The 22.5-degree offset puts flat sides at the top, bottom, left and right. Corner 0
        // lands at about (29.4, 21.5) and corner 7 at (29.4, 10.5), which makes the right side
        // vertical; without the offset a corner would point right.
        const qreal angle = (22.5 + corner * 45) * 3.14159265358979 / 180;
        octagon << QPointF(16 + 14.5 * std::cos(angle), 16 + 14.5 * std::sin(angle));
    }
    g.setPen(QPen(QColor(0x7a0c0c), 1.2));
    g.setBrush(vertical(QRectF(0, 0, 32, 32), QColor(0xe84a3a), QColor(0xb81c1c)));
    g.drawPolygon(octagon);
    g.setPen(roundPen(Qt::white, 3.2));
    g.drawLine(QPointF(11, 11), QPointF(21, 21));
    g.drawLine(QPointF(21, 11), QPointF(11, 21));

    // Information: an "i" in a disc of the skin's colour.
    g.translate(32, 0);
    g.setPen(QPen(p.informationFill.darker(140), 1.2));
    g.setBrush(vertical(QRectF(0, 0, 32, 32), p.informationFill.lighter(130), p.informationFill));
    g.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(QPointF(16, 9), 2.2, 2.2);
    g.drawRoundedRect(QRectF(14, 13, 4, 11), 1, 1);
    // The foot covers the stem's rounded lower corners, as both end at y 24, and reaches two
    // pixels out on each side.
    g.drawRect(QRectF(12, 22, 8, 2));

    // Confirmation: a question mark in a disc.
    g.translate(32, 0);
    g.setPen(QPen(p.confirmationFill.darker(140), 1.2));
    g.setBrush(vertical(QRectF(0, 0, 32, 32), p.confirmationFill.lighter(130), p.confirmationFill));
    g.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    QPainterPath hook;
    hook.moveTo(11.5, 12);
    // The circle's centre is (16, 11.5) and its radius 4.5. From the leftmost point, 180 degrees,
    // the negative sweep goes clockwise over the top and ends at -70, near (17.5, 15.7). arcTo
    // first joins the start point to the arc with a short line.
    hook.arcTo(QRectF(11.5, 7, 9, 9), 180, -250);
    hook.lineTo(16, 19);
    g.setPen(roundPen(Qt::white, 3));
    // drawPath also fills, and the brush still holds the disc's gradient, so without this the
    // hook's inside would be painted over.
    g.setBrush(Qt::NoBrush);
    g.drawPath(hook);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(QPointF(16, 24), 2, 2);
    return image;
}

QMap<QString, QImage> pictures(const Palette &p)
{
    // The keys are the file names within the skin's folder. QMap sorts them, so main() handles the
    // pictures, and reports failures, in alphabetical order.
    return {
        {QStringLiteral("frame.png"), frame(p)},
        {QStringLiteral("caption.png"), caption(p)},
        {QStringLiteral("captionbuttons.png"), captionButtons(p)},
        {QStringLiteral("button.png"), button(p)},
        {QStringLiteral("panel.png"), panel(p)},
        {QStringLiteral("statuspanel.png"), statusPanel(p)},
        {QStringLiteral("gridfixed.png"), gridFixedCell(p)},
        {QStringLiteral("listbox.png"), listBox(p)},
        {QStringLiteral("menu.png"), menu(p)},
        {QStringLiteral("hint.png"), hint(p)},
        {QStringLiteral("scrollbar.png"), scrollBar(p)},
        {QStringLiteral("navigator.png"), navigatorGlyphSheet(p)},
        {QStringLiteral("messageicons.png"), messageIcons(p)},
    };
}

bool samePixels(const QImage &stored, const QImage &drawn)
{
    // Comparing QImages also compares their format, and a loaded PNG may come in another one,
    // hence the conversion. The match is exact, with no tolerance. A missing or unreadable file
    // loads as a null image and so counts as different.
    return stored.convertToFormat(QImage::Format_ARGB32) == drawn;
}

} // namespace

int main(int argc, char **argv)
{
    QTextStream err(stderr);
    // The arguments are read only when both are present; otherwise the mode stays empty, matches
    // neither word and leads to the usage text and exit code 2.
    const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("write") && mode != QLatin1String("check")) {
        err << "usage: skinart write|check <skins folder>\n";
        return 2;
    }
    const QDir skins(QString::fromLocal8Bit(argv[2]));
    int failures = 0;
    // A further skin needs its palette in this list, or it is neither written nor checked.
    for (const Palette &palette : {jade(), ember()}) {
        const QMap<QString, QImage> drawn = pictures(palette);
        for (auto picture = drawn.cbegin(); picture != drawn.cend(); ++picture) {
            const QString path = skins.filePath(palette.folder + QLatin1Char('/') + picture.key());
            if (mode == QLatin1String("write")) {
                // save() does not create folders, so the skin's subfolder must already exist. A
                // failure is counted and the loop goes on, so one run reports all the pictures
                // affected.
                if (!picture.value().save(path, "PNG")) {
                    err << "cannot write " << path << "\n";
                    ++failures;
                }
            } else if (!samePixels(QImage(path), picture.value())) {
                err << path << " differs from what skinart draws; run skinart write\n";
                ++failures;
            }
        }
    }
    // Differences found and failed writes both end in 1, apart from the 2 for wrong usage.
    return failures == 0 ? 0 : 1;
}
