/*
 * Fills a widget with the face of its skin element: a picture where the skin has one, otherwise a
 * plain colour with an edge set by the bevel style. drawPanel() takes the painter from its caller,
 * so a subclass can paint the same face and go on drawing over it.
 */
#include "skinned_controls/TbsSkinPanel.h"

#include "skinned_controls/Bevel.h"
#include "skinned_controls/SkinElement.h"

#include <QPainter>

namespace dravik {

TbsSkinPanel::TbsSkinPanel(QWidget *parent) : QWidget(parent) {}

void TbsSkinPanel::setSkinData(TbsSkinData *skinData)
{
    followSkinData(m_skinData, skinData, this, [this] { update(); });
    update();
}

void TbsSkinPanel::setSkinDataName(const QString &kind)
{
    m_skinDataName = kind;
    update();
}

void TbsSkinPanel::setBevel(BevelStyle bevel)
{
    m_bevel = bevel;
    update();
}

void TbsSkinPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawPanel(painter);
}

void TbsSkinPanel::drawPanel(QPainter &painter) const
{
    const SkinControl element = skinElement(m_skinData, m_skinDataName);
    const SkinPicture picture = element.picture(QStringLiteral("Picture"));
    // The picture covers the whole panel, so the bevel style has no effect when there is one.
    if (!picture.isNull()) {
        picture.draw(painter, rect());
        return;
    }
    painter.fillRect(rect(), element.color(QStringLiteral("FaceColor"), palette().color(QPalette::Button)));
    const QColor shadow = element.color(QStringLiteral("ShadowColor"), palette().color(QPalette::Dark));
    switch (m_bevel) {
    case BevelStyle::Raised:
        drawBevel(painter, rect(), element.color(QStringLiteral("LightColor"), palette().color(QPalette::Light)),
                  shadow);
        break;
    case BevelStyle::Framed:
        drawFrameLine(painter, rect(), shadow);
        break;
    }
}

} // namespace dravik
