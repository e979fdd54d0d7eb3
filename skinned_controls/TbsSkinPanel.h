#pragma once

#include "skin/TbsSkinData.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;

namespace dravik {

// How a skinned panel draws its edge.
enum class BevelStyle { Raised, Framed };

// A skinned panel: face and edge from its skin element (default "panel"),
// a parent for other controls.
class TbsSkinPanel : public QWidget {
    Q_OBJECT
public:
    explicit TbsSkinPanel(QWidget *parent);

    void setSkinData(TbsSkinData *skinData);
    TbsSkinData *skinData() const { return m_skinData; }
    void setSkinDataName(const QString &kind);
    const QString &skinDataName() const { return m_skinDataName; }
    void setBevel(BevelStyle bevel);
    BevelStyle bevel() const { return m_bevel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Face and edge: the element's Picture stretched nine-slice when the
    // skin has one, otherwise its FaceColor with a LightColor/ShadowColor
    // bevel (Raised) or a ShadowColor line (Framed), palette colours where
    // the skin gives none.
    void drawPanel(QPainter &painter) const;

private:
    QPointer<TbsSkinData> m_skinData;
    QString m_skinDataName = QStringLiteral("panel");
    BevelStyle m_bevel = BevelStyle::Raised;
};

} // namespace dravik
