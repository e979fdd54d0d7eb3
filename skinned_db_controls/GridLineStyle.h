#pragma once

#include <QColor>
#include <QProxyStyle>

namespace dravik {

// The application's style for one data grid, with the grid lines in that
// grid's colour: the styles pick the colour from the palette each in its
// own way, so no palette setting gives it reliably.
class GridLineStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit GridLineStyle(QObject *owner);

    void setLineColor(const QColor &color) { m_lineColor = color; }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

private:
    QColor m_lineColor;
};

} // namespace dravik
