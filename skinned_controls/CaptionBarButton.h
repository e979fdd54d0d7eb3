#pragma once

#include "skin/TbsSkinData.h"

#include <QAbstractButton>
#include <QPointer>

namespace dravik {

// One button of a skinned caption bar. It draws the skin's picture for its
// kind and look (Normal at rest, Active under the mouse, Down while pressed);
// without one it paints a small bevelled button with the kind's symbol.
class CaptionBarButton : public QAbstractButton {
    Q_OBJECT
public:
    CaptionBarButton(CaptionButton kind, QWidget *parent);

    // Which picture it shows (the maximise button shows Restore while its
    // window is maximised).
    void setKind(CaptionButton kind);
    CaptionButton kind() const { return m_kind; }
    void setSkinData(TbsSkinData *skinData);

    // The size the skin's picture gives it, or a square fitting a caption
    // bar of `captionHeight`.
    QSize sizeFor(int captionHeight) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ButtonLook look() const;
    void drawSymbol(QPainter &painter, const QRect &area) const;

    CaptionButton m_kind;
    QPointer<TbsSkinData> m_skinData;
};

} // namespace dravik
