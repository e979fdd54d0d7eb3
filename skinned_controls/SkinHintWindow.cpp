/*
 * Measures and paints a hint's text with the same font, padding and word wrap, so that a window
 * sized by sizeHint() holds what paintEvent() draws. The skin element is looked up on each use,
 * and a skin change resizes and repaints the window.
 */
#include "skinned_controls/SkinHintWindow.h"

#include "skinned_controls/Bevel.h"
#include "skinned_controls/SkinElement.h"

#include <QFontMetrics>
#include <QPainter>

namespace dravik {

namespace {

const QString hintKind = QStringLiteral("hint");
const QMargins textPadding(4, 2, 4, 2);

} // namespace

SkinHintWindow::SkinHintWindow(QWidget *window)
    : QWidget(window, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("bsSkinHintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void SkinHintWindow::setSkinData(TbsSkinData *skinData)
{
    // Another skin may bring another font, so the size is taken afresh before the repaint.
    followSkinData(m_skinData, skinData, this, [this] {
        resize(sizeHint());
        update();
    });
    update();
}

void SkinHintWindow::setText(const QString &text)
{
    m_text = text;
    update();
}

QSize SkinHintWindow::sizeHint() const
{
    const QFontMetrics metrics(skinElement(m_skinData, hintKind).font());
    // Lines wrap at 400 pixels, but the result is only as wide as the text needs: text measuring
    // 100x15 gives a 108x19 window.
    const QRect textSize = metrics.boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, m_text);
    return textSize.size().grownBy(textPadding);
}

void SkinHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const SkinControl element = skinElement(m_skinData, hintKind);
    const SkinPicture face = element.picture(QStringLiteral("Picture"));
    if (!face.isNull()) {
        face.draw(painter, rect());
    } else {
        painter.fillRect(rect(), element.color(QStringLiteral("FaceColor"), palette().color(QPalette::ToolTipBase)));
        drawFrameLine(painter, rect(), palette().color(QPalette::ToolTipText));
    }
    painter.setFont(element.font());
    painter.setPen(element.fontColor(palette().color(QPalette::ToolTipText)));
    // The padding and wrap flag must match sizeHint(), or lines would break at other places than
    // those measured.
    painter.drawText(rect().marginsRemoved(textPadding), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
}

} // namespace dravik
