/*
 * Draws, measures and hit-tests the scroll bars of one scroll area from the skin's pictures. All
 * positions come from spanOf() by way of subControlRect(), so what is painted and what the mouse
 * finds agree. A bar's thickness is that of its button picture, and an orientation without one is
 * left to QProxyStyle. A change of skin makes both bars lay themselves out and repaint.
 */
#include "skinned_controls/SkinScrollBarStyle.h"

#include "skinned_controls/SkinElement.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

namespace dravik {

namespace {

const QString scrollBarKind = QStringLiteral("scrollbar");

// However long the range, the thumb stays long enough to take hold of.
constexpr int minimumThumbLength = 8;

// The pieces of a bar in the order a point is looked up in; none overlap.
constexpr QStyle::SubControl barPieces[] = {
    QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSlider,
    QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage,
};

// Null for any other control or a wrongly typed option, which sends the callers to the base style.
const QStyleOptionSlider *barOption(QStyle::ComplexControl control, const QStyleOptionComplex *option)
{
    return control == QStyle::CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider *>(option) : nullptr;
}

// Where a piece lies along the bar: its start and length.
struct Span {
    // Counted in pixels from the bar's left or top end, before any right-to-left mirroring.
    int start;
    int length;
};

// Splits the bar into button, page, thumb, page and button. A vertical bar 20x240 with range 0 to
// 300, page step 100 and position 150 has 20-pixel buttons and a track of 200. The thumb takes 200
// * 100 / 400 = 50 and starts at 20 + 75 = 95, leaving 75 for each page.
Span spanOf(QStyle::SubControl piece, const QStyleOptionSlider &bar)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? bar.rect.width() : bar.rect.height();
    // Buttons are square until the bar gets too short, then take half each: 30 long and 20 thick
    // gives two of 15 and no track.
    const int button = std::min(horizontal ? bar.rect.height() : bar.rect.width(), length / 2);
    const int track = length - 2 * button;
    int thumb = track;
    // In 64 bits because the distance between two int limits, and its product with the track, may
    // overflow an int.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    // Without a range the thumb keeps the whole track and starts right after the first button.
    if (range > 0) {
        const qint64 share = qint64(track) * std::max(0, bar.pageStep) / (range + std::max(0, bar.pageStep));
        // std::clamp needs its lower bound no greater than the upper one, so a track of 5 lowers
        // the minimum from 8 to 5.
        thumb = int(std::clamp<qint64>(share, std::min(minimumThumbLength, track), track));
    }
    const int thumbStart = button +
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, track - thumb, bar.upsideDown);
    switch (piece) {
    case QStyle::SC_ScrollBarSubLine:
        return {0, button};
    case QStyle::SC_ScrollBarAddLine:
        return {length - button, button};
    case QStyle::SC_ScrollBarSlider:
        return {thumbStart, thumb};
    case QStyle::SC_ScrollBarSubPage:
        return {button, thumbStart - button};
    case QStyle::SC_ScrollBarAddPage:
        return {thumbStart + thumb, length - button - thumbStart - thumb};
    default: // the track
        return {button, track};
    }
}

} // namespace

SkinScrollBarStyle::SkinScrollBarStyle(QAbstractScrollArea *area) : m_area(area)
{
    // QWidget::setStyle() does not take ownership, so the area is made the parent and deletes the
    // style.
    setParent(area);
    area->verticalScrollBar()->setStyle(this);
    area->horizontalScrollBar()->setStyle(this);
}

void SkinScrollBarStyle::setSkinData(TbsSkinData *skinData)
{
    followSkinData(m_skinData, skinData, this, [this] { followSkin(); });
    // Connecting emits nothing, so the bars are told directly about the skin just set.
    followSkin();
}

void SkinScrollBarStyle::followSkin()
{
    // Told its size hint changed, the area lays the bar out again as thick
    // as the skin has it.
    for (QScrollBar *bar : {m_area->verticalScrollBar(), m_area->horizontalScrollBar()}) {
        // New geometry alone need not repaint a bar whose thickness stays the same, hence the
        // update() as well.
        bar->updateGeometry();
        bar->update();
    }
}

// The size across the bar: the left button's height when horizontal, the up button's width when
// vertical. Callers take zero or less to mean that the skin has no such bar.
int SkinScrollBarStyle::skinnedThickness(Qt::Orientation orientation) const
{
    const SkinControl element = skinElement(m_skinData, scrollBarKind);
    if (orientation == Qt::Horizontal)
        return element.picture(QStringLiteral("LeftButtonPicture")).size().height();
    return element.picture(QStringLiteral("UpButtonPicture")).size().width();
}

void SkinScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                            QPainter *painter, const QWidget *widget) const
{
    const QStyleOptionSlider *bar = barOption(control, option);
    if (!bar || skinnedThickness(bar->orientation) <= 0) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const SkinControl element = skinElement(m_skinData, scrollBarKind);
    // A piece counts as held only when it is the active one and the bar is pressed; hovering alone
    // does not change its picture.
    const auto held = [&](SubControl piece) { return (bar->activeSubControls & piece) && (bar->state & State_Sunken); };
    const auto draw = [&](SubControl piece, const QString &key) {
        const QRect area = subControlRect(control, bar, piece, widget);
        // For the key "Thumb" a held piece tries "ThumbDownPicture" first and falls back to
        // "ThumbPicture".
        SkinPicture picture = held(piece) ? element.picture(key + QLatin1String("DownPicture")) : SkinPicture();
        if (picture.isNull())
            picture = element.picture(key + QLatin1String("Picture"));
        picture.draw(*painter, area);
    };

    // Painted from back to front: face, track, held page, buttons, thumb. Another order would let
    // the track cover the pieces lying on it.
    painter->fillRect(bar->rect, element.color(QStringLiteral("FaceColor"), bar->palette.color(QPalette::Window)));
    draw(SC_ScrollBarGroove, QStringLiteral("Track"));
    // At rest the groove already shows behind both pages; only the held one is painted over it.
    for (const SubControl page : {SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
        if (held(page))
            draw(page, QStringLiteral("Track"));
    }
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // Right to left, the button that moves back stands at the right end and
    // points there.
    const bool mirrored = horizontal && bar->direction == Qt::RightToLeft;
    // subControlRect() mirrors the positions by itself, so only the choice of pictures has to be
    // swapped here.
    const QString towardsStart = horizontal ? QStringLiteral("LeftButton") : QStringLiteral("UpButton");
    const QString towardsEnd = horizontal ? QStringLiteral("RightButton") : QStringLiteral("DownButton");
    draw(SC_ScrollBarSubLine, mirrored ? towardsEnd : towardsStart);
    draw(SC_ScrollBarAddLine, mirrored ? towardsStart : towardsEnd);
    // With nothing to scroll no thumb is drawn, although spanOf() still gives it the whole track.
    if (bar->maximum > bar->minimum)
        draw(SC_ScrollBarSlider, QStringLiteral("Thumb"));
}

QRect SkinScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                         SubControl subControl, const QWidget *widget) const
{
    const QStyleOptionSlider *bar = barOption(control, option);
    if (!bar || skinnedThickness(bar->orientation) <= 0)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const Span span = spanOf(subControl, *bar);
    const QRect &whole = bar->rect;
    const QRect piece = bar->orientation == Qt::Horizontal
        ? QRect(whole.x() + span.start, whole.y(), span.length, whole.height())
        : QRect(whole.x(), whole.y() + span.start, whole.width(), span.length);
    // Right to left, the first 20 pixels of a bar 240 wide move to x = 220. Vertical pieces fill
    // the full width, so mirroring leaves them where they are.
    return visualRect(bar->direction, whole, piece);
}

QStyle::SubControl SkinScrollBarStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                                             const QPoint &point, const QWidget *widget) const
{
    const QStyleOptionSlider *bar = barOption(control, option);
    if (!bar || skinnedThickness(bar->orientation) <= 0)
        return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    for (const SubControl piece : barPieces) {
        const QRect area = subControlRect(control, bar, piece, widget);
        // A thumb at either end leaves a page of zero length, which must not catch the point.
        if (area.isValid() && area.contains(point))
            return piece;
    }
    return SC_None;
}

int SkinScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent || metric == PM_ScrollBarSliderMin) {
        // The orientation comes from the option, else from the widget; when neither tells, the
        // vertical picture decides.
        Qt::Orientation orientation = Qt::Vertical;
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option))
            orientation = bar->orientation;
        else if (const auto *barWidget = qobject_cast<const QScrollBar *>(widget))
            orientation = barWidget->orientation();
        // The minimum reported must stay the one spanOf() applies, so that code asking for the
        // metric agrees with the thumb drawn.
        if (const int thickness = skinnedThickness(orientation); thickness > 0)
            return metric == PM_ScrollBarExtent ? thickness : minimumThumbLength;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// Only the vertical picture is consulted, so it settles this hint for both bars.
int SkinScrollBarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                  QStyleHintReturn *returnData) const
{
    // Skinned bars are always there to see, never shown only while scrolling.
    if (hint == SH_ScrollBar_Transient && skinnedThickness(Qt::Vertical) > 0)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace dravik
