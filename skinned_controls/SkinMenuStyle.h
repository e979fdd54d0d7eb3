#pragma once

#include "skin/TbsSkinData.h"

#include <QPointer>
#include <QProxyStyle>

namespace dravik {

// Draws popup menus from the skin's "menu" element: the menu's face from
// Picture (or FaceColor), items over ItemPicture, the item under the mouse
// over SelectedItemPicture (or SelectionColor) in SelectionFontColor, other
// items in FontColor, separators engraved in the "panel" element's ShadowColor
// and LightColor; every item (separators aside) is `itemHeight` high.
// Palette colours stand in where the skin gives none.
class SkinMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    SkinMenuStyle();

    void setSkinData(TbsSkinData *skinData) { m_skinData = skinData; }
    void setItemHeight(int height) { m_itemHeight = height; }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;

private:
    void drawMenuItem(const QStyleOption *option, QPainter *painter) const;

    QPointer<TbsSkinData> m_skinData;
    int m_itemHeight = 20;
};

} // namespace dravik
