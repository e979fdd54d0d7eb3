#include "skinned_db_controls/GridFixedHeader.h"

#include <QPaintEvent>
#include <QPainter>

namespace dravik {

namespace {

constexpr int titlePadding = 2;

} // namespace

GridFixedHeader::GridFixedHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

void GridFixedHeader::setLook(const GridLook &look, const QColor &lineColor, const QFont &titleFont)
{
    m_look = look;
    m_lineColor = lineColor;
    m_titleFont = titleFont;
    // The titles' Chinese, in a Ming face at a small size, are hairlines:
    // antialiased between pixels they stay pale; fitted to the pixels they
    // take the title colour.
    m_titleFont.setHintingPreference(QFont::PreferFullHinting);
    viewport()->update();
}

void GridFixedHeader::setCurrentRecord(int row, RecordIndicator indicator)
{
    // Equal values return early, so repeating a call costs no repaint.
    if (row == m_currentRow && indicator == m_currentIndicator)
        return;
    m_currentRow = row;
    m_currentIndicator = indicator;
    viewport()->update();
}

RecordIndicator GridFixedHeader::indicator(int row) const
{
    // The test for row >= 0 matters while no row is marked: m_currentRow is then -1, and asking
    // about row -1 would otherwise match it.
    return row >= 0 && row == m_currentRow ? m_currentIndicator : RecordIndicator::None;
}

QSize GridFixedHeader::sizeHint() const
{
    // The grid fixes how thick its fixed cells are (the titles' height, the
    // indicator column's width). A plain header shapes every title and up to
    // 200 row numbers to find its hint, again after every row added, text
    // the grid never asks about.
    if (orientation() == Qt::Horizontal)
        return QSize(length(), minimumHeight());
    return QSize(indicatorWidth, defaultSectionSize());
}

void GridFixedHeader::dataChanged(const QModelIndex &, const QModelIndex &, const QList<int> &) {}

void GridFixedHeader::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_look.faceColor);
    if (count() == 0)
        return;
    const bool horizontal = orientation() == Qt::Horizontal;
    const QRect area = event->rect();
    int first = visualIndexAt(horizontal ? area.left() : area.top());
    int last = visualIndexAt(horizontal ? area.right() : area.bottom());
    // visualIndexAt gives -1 where there is no section. With three columns of 64 pixels, an
    // exposed area from x 100 to 300 gives first 1 and last -1, which becomes 2, the last column.
    if (first < 0)
        first = 0;
    if (last < 0)
        last = count() - 1;
    for (int visual = first; visual <= last; ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        const int position = sectionViewportPosition(logical);
        const QRect section = horizontal ? QRect(position, 0, sectionSize(logical), viewport()->height())
                                         : QRect(0, position, viewport()->width(), sectionSize(logical));
        paintSection(&painter, section, logical);
    }
}

void GridFixedHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // All sections share one painter, so the clip, font and pen set for one must be undone before
    // the next is drawn.
    painter->save();
    drawFixedCell(*painter, rect, m_look, m_lineColor);
    if (orientation() == Qt::Horizontal) {
        const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        const QRect textArea = rect.adjusted(titlePadding, 0, -titlePadding, 0);
        // A title wider than its column is cut at the column's edge.
        painter->setClipRect(textArea);
        painter->setFont(m_titleFont);
        painter->setPen(m_look.fixedFontColor);
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    } else {
        drawRecordIndicator(*painter, rect, indicator(logicalIndex), m_look.fixedFontColor);
    }
    painter->restore();
}

} // namespace dravik
