#pragma once

#include "skinned_db_controls/GridLook.h"
#include "skinned_db_controls/RecordIndicator.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>

namespace dravik {

// The fixed cells of a data grid: across the top the column titles, down
// the left the indicator column marking the current row. Both draw from the
// grid's look; the area past the last section shows the grid's face.
class GridFixedHeader : public QHeaderView {
    Q_OBJECT
public:
    // The width of the indicator column.
    static constexpr int indicatorWidth = 11;

    GridFixedHeader(Qt::Orientation orientation, QWidget *parent);

    void setLook(const GridLook &look, const QColor &lineColor, const QFont &titleFont);

    // Indicator column: marks `row` (none when -1) with `indicator`.
    void setCurrentRecord(int row, RecordIndicator indicator);
    // The mark drawn beside `row`.
    RecordIndicator indicator(int row) const;
    // The row marked, or -1.
    int currentRow() const { return m_currentRow; }

    QSize sizeHint() const override;

protected:
    // A fixed cell shows a title or a record mark, never a cell's data, and
    // no section is sized to the cells: a change of the cells leaves the
    // headers as they are. Qt's own would measure every title again.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    GridLook m_look;
    QColor m_lineColor;
    QFont m_titleFont;
    int m_currentRow = -1;
    RecordIndicator m_currentIndicator = RecordIndicator::None;
};

} // namespace dravik
