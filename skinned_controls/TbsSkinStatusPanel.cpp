/*
 * Draws one caption line over the face painted by the base class, using the same skin element for
 * both.
 */
#include "skinned_controls/TbsSkinStatusPanel.h"

#include "skinned_controls/SkinElement.h"

#include <QPainter>

namespace dravik {

namespace {

// Keeps the text clear of the panel's edge.
constexpr int textIndent = 4;

} // namespace

TbsSkinStatusPanel::TbsSkinStatusPanel(QWidget *parent) : TbsSkinPanel(parent)
{
    setSkinDataName(QStringLiteral("statuspanel"));
    setBevel(BevelStyle::Framed);
}

void TbsSkinStatusPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TbsSkinStatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The face fills the whole rectangle, so it has to come before the text.
    drawPanel(painter);
    const SkinControl element = skinElement(skinData(), skinDataName());
    painter.setFont(element.font());
    painter.setPen(element.fontColor(palette().color(QPalette::ButtonText)));
    // A panel 100 wide leaves 92 for text. The font is already set on the painter, so the
    // shortening measures with the font that is drawn.
    const QRect textArea = rect().adjusted(textIndent, 0, -textIndent, 0);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_caption, Qt::ElideRight, textArea.width()));
}

} // namespace dravik
