#pragma once

#include "skin/TbsSkinData.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace dravik {

// The popup a skinned hint shows in: its text on the skin's "hint" element
// (Picture stretched nine-slice, or FaceColor with a thin edge), in the
// element's font and FontColor; tool-tip colours where the skin gives none.
class SkinHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit SkinHintWindow(QWidget *window);

    void setSkinData(TbsSkinData *skinData);
    void setText(const QString &text);
    const QString &text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TbsSkinData> m_skinData;
    QString m_text;
};

} // namespace dravik
