#pragma once

#include "skin/TbsSkinData.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QString>

namespace dravik {

// A skinned push button. It draws from its skin element ("button" by
// default): Picture at rest, ActivePicture under the mouse, DownPicture while
// pressed and DisabledPicture when disabled, each stretched nine-slice over
// the whole button, with the text in FontColor, ActiveFontColor (under the
// mouse or pressed) or DisabledFontColor and the element's font. Without a
// skin it draws a bevelled face in the palette's button colours with "Arial"
// 14 px. The text and an optional glyph sit centred, the glyph left of the
// text. Clicking emits QAbstractButton::clicked(); Space clicks the focused
// button. Enter and Esc are left to the window (default and cancel buttons
// are the window's business).
class TbsSkinButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TbsSkinButton(QWidget *parent);

    // The skin it draws from; it repaints when that skin changes.
    void setSkinData(TbsSkinData *skinData);
    TbsSkinData *skinData() const { return m_skinData; }
    // The control kind of the skin it draws from.
    void setSkinDataName(const QString &kind);
    const QString &skinDataName() const { return m_skinDataName; }

    // A picture drawn with the text. `disabledGlyph`, when given, is drawn in
    // its place while the button is disabled; otherwise the glyph is faded.
    void setGlyph(const QImage &glyph, const QImage &disabledGlyph = QImage());
    const QImage &glyph() const { return m_glyph; }

    // A flat button shows its face and edge only under the mouse and while
    // pressed; a framed one (the default) always.
    void setFlat(bool flat);
    bool isFlat() const { return m_flat; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawFace(QPainter &painter) const;
    void drawContents(QPainter &painter) const;
    QColor textColor() const;

    QPointer<TbsSkinData> m_skinData;
    QString m_skinDataName = QStringLiteral("button");
    QImage m_glyph;
    QImage m_disabledGlyph;
    bool m_flat = false;
};

} // namespace dravik
