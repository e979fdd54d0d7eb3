#include "skinned_controls/SkinMenuStyle.h"

#include "skinned_controls/Bevel.h"
#include "skinned_controls/SkinElement.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace dravik {

namespace {

const QString menuKind = QStringLiteral("menu");

// Room left of the text (where check marks would go) and right of the
// shortcut text.
constexpr int textIndent = 20;
constexpr int shortcutIndent = 10;
constexpr int separatorHeight = 7;

} // namespace

SkinMenuStyle::SkinMenuStyle() = default;

QSize SkinMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                      const QWidget *widget) const
{
    // The base style measures the text first; only its width is used for menu items, while other
    // content types get its answer unchanged.
    QSize contents = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_MenuItem)
        return contents;
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // A separator has no text to indent and keeps its own height, whatever the item height is set
    // to.
    if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
        return {contents.width(), separatorHeight};
    // With the default item height, contents 120 wide become 150x20: 20 pixels on the left and 10
    // on the right are added.
    return {contents.width() + textIndent + shortcutIndent, m_itemHeight};
}

int SkinMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    // One pixel of panel width leaves room for the line that PE_FrameMenu draws around the menu.
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void SkinMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const SkinControl menu = skinElement(m_skinData, menuKind);
    switch (element) {
    case PE_PanelMenu: {
        const SkinPicture face = menu.picture(QStringLiteral("Picture"));
        if (!face.isNull())
            face.draw(*painter, option->rect);
        else
            painter->fillRect(option->rect,
                              menu.color(QStringLiteral("FaceColor"), option->palette.color(QPalette::Window)));
        return;
    }
    case PE_FrameMenu:
        drawFrameLine(*painter, option->rect, option->palette.color(QPalette::Dark));
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void SkinMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        drawMenuItem(option, painter);
        return;
    }
    // Painting nothing here leaves the menu's face, already drawn by PE_PanelMenu, in view.
    if (element == CE_MenuEmptyArea)
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinMenuStyle::drawMenuItem(const QStyleOption *option, QPainter *painter) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item)
        return;
    const SkinControl menu = skinElement(m_skinData, menuKind);
    const QRect area = item->rect;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // An engraved line in the skin's bevel colours (its panels'), which
        // suit the menu's face as they suit the window's.
        const SkinControl bevel = skinElement(m_skinData, QStringLiteral("panel"));
        const int y = area.center().y();
        painter->fillRect(QRect(area.left() + 2, y, area.width() - 4, 1),
                          bevel.color(QStringLiteral("ShadowColor"), option->palette.color(QPalette::Dark)));
        painter->fillRect(QRect(area.left() + 2, y + 1, area.width() - 4, 1),
                          bevel.color(QStringLiteral("LightColor"), option->palette.color(QPalette::Light)));
        return;
    }

    const bool enabled = item->state & State_Enabled;
    const bool selected = enabled && (item->state & State_Selected);
    QColor textColor = menu.fontColor(option->palette.color(QPalette::WindowText));
    if (selected) {
        const SkinPicture highlight = menu.picture(QStringLiteral("SelectedItemPicture"));
        if (!highlight.isNull())
            highlight.draw(*painter, area);
        else
            painter->fillRect(area,
                              menu.color(QStringLiteral("SelectionColor"), option->palette.color(QPalette::Highlight)));
        textColor = menu.color(QStringLiteral("SelectionFontColor"), option->palette.color(QPalette::HighlightedText));
    } else {
        menu.picture(QStringLiteral("ItemPicture")).draw(*painter, area);
    }
    if (!enabled)
        textColor = option->palette.color(QPalette::Disabled, QPalette::WindowText);

    // QMenu hands over "text<Tab>shortcut".
    const qsizetype tab = item->text.indexOf(QLatin1Char('\t'));
    const QString label = tab < 0 ? item->text : item->text.left(tab);
    const QString shortcut = tab < 0 ? QString() : item->text.mid(tab + 1);
    painter->save();
    painter->setFont(item->font);
    painter->setPen(textColor);
    const QRect textArea = area.adjusted(textIndent, 0, -shortcutIndent, 0);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, label);
    if (!shortcut.isEmpty())
        painter->drawText(textArea, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
    painter->restore();
}

} // namespace dravik
