/*
 * Places widgets by cutting strips off a shrinking rectangle. addWidget records each one with a
 * side and an extent, and setGeometry hands out the strips one side at a time in a fixed order.
 * The order of adding therefore matters only among controls on the same side.
 */
#include "template/DockLayout.h"

#include <QWidget>
#include <QWidgetItem>

namespace dravik {

DockLayout::DockLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DockLayout::~DockLayout()
{
    // The layout owns the items but not their widgets; deleting a QWidgetItem leaves its widget to
    // the parent.
    for (const Dock &dock : m_docks)
        delete dock.item;
}

void DockLayout::addWidget(QWidget *widget, Align placement, int extent)
{
    addChildWidget(widget);
    m_docks.append({new QWidgetItem(widget), placement, extent});
    invalidate();
}

void DockLayout::addItem(QLayoutItem *item) { m_docks.append({item, Align::Client, 0}); }

QLayoutItem *DockLayout::itemAt(int index) const
{
    return index >= 0 && index < m_docks.size() ? m_docks[index].item : nullptr;
}

QLayoutItem *DockLayout::takeAt(int index)
{
    if (index < 0 || index >= m_docks.size())
        return nullptr;
    // Ownership of the item passes to the caller, as the destructor no longer finds it in the
    // list.
    return m_docks.takeAt(index).item;
}

int DockLayout::count() const { return int(m_docks.size()); }

QSize DockLayout::sizeHint() const { return minimumSize(); }

QSize DockLayout::minimumSize() const
{
    QSize size;
    for (const Dock &dock : m_docks) {
        // Only the docked extents count; a client control adds nothing. Top 40 with bottoms 21 and
        // 11 gives a height of 72.
        if (dock.align == Align::Top || dock.align == Align::Bottom)
            size.rheight() += dock.extent;
        else if (dock.align == Align::Left || dock.align == Align::Right)
            size.rwidth() += dock.extent;
    }
    return size;
}

void DockLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    QRect free = rect;
    for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (const Dock &dock : m_docks) {
            if (dock.align != pass)
                continue;
            QRect place = free;
            switch (pass) {
            case Align::Top:
                place.setHeight(dock.extent);
                free.setTop(free.top() + dock.extent);
                break;
            case Align::Bottom:
                // QRect::bottom() is the last row inside the rectangle, hence the + 1. With rows 0
                // to 327 free and an extent of 21, the control gets rows 307 to 327 and free then
                // ends at 306.
                place.setTop(free.bottom() + 1 - dock.extent);
                free.setBottom(free.bottom() - dock.extent);
                break;
            case Align::Left:
                place.setWidth(dock.extent);
                free.setLeft(free.left() + dock.extent);
                break;
            case Align::Right:
                place.setLeft(free.right() + 1 - dock.extent);
                free.setRight(free.right() - dock.extent);
                break;
            case Align::Client:
                break;
            }
            dock.item->setGeometry(place);
        }
    }
}

} // namespace dravik
