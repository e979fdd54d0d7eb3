#pragma once

#include "skin/TbsSkinData.h"

#include <QPointer>
#include <QProxyStyle>

class QAbstractScrollArea;

namespace dravik {

// Draws the scroll bars of one scroll area from the skin's "scrollbar"
// element: an arrow button at each end (UpButtonPicture, DownButtonPicture;
// LeftButtonPicture, RightButtonPicture across), the track between them
// (TrackPicture) and the thumb on it (ThumbPicture), each from its "...Down"
// picture while the mouse holds it down (TrackDownPicture for the part of the
// track held). A bar is as thick as its arrow buttons' pictures, the buttons
// are square, and the thumb's length shows the page's share of the range.
// Where there is no skin, or its element gives no arrow button pictures, the
// bars are the application style's.
class SkinScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Becomes the style of both of `area`'s scroll bars, owned by `area`.
    explicit SkinScrollBarStyle(QAbstractScrollArea *area);

    // The skin it draws from; the bars follow its changes.
    void setSkinData(TbsSkinData *skinData);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option, const QPoint &point,
                                     const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

private:
    // The thickness the skin gives bars of `orientation`; 0 when it gives
    // none and the bars are the application style's.
    int skinnedThickness(Qt::Orientation orientation) const;
    void followSkin();

    QAbstractScrollArea *const m_area;
    QPointer<TbsSkinData> m_skinData;
};

} // namespace dravik
