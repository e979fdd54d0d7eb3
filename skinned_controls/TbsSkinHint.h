#pragma once

#include "skin/TbsSkinData.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace dravik {

class SkinHintWindow;

// Shows the tool tips (hints) of one window's widgets in a skinned hint
// window (skin element "hint") instead of the platform's tool tip.
//
// While active it filters the application's events: a tool-tip request of a
// watched window or its descendants shows the widget's toolTip() in the hint
// window and goes no further, so Qt's own tool tip never shows. Leaving the
// widget, pressing a mouse button or a key hides the hint. The hint window
// belongs to the watched window it shows for.
class TbsSkinHint : public QObject {
    Q_OBJECT
public:
    explicit TbsSkinHint(QObject *owner);

    void setSkinData(TbsSkinData *skinData);
    void setActive(bool active);
    bool active() const { return m_active; }
    // Hint windows are drawn at 200/255 opacity when set.
    void setAlphaBlend(bool alphaBlend) { m_alphaBlend = alphaBlend; }
    // Hints of `window` and its descendants go through this component, as
    // do those of every window watched before.
    void watch(QWidget *window);
    // The hint window currently shown, or null.
    QWidget *hintWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isWatched(const QWidget *widget) const;
    void followApplicationEvents();
    void showHint(QWidget *widget, const QPoint &globalPos);
    void hideHint();

    QPointer<TbsSkinData> m_skinData;
    QList<QPointer<QWidget>> m_windows;
    QPointer<SkinHintWindow> m_hintWindow;
    // The widget whose hint is shown.
    QPointer<QWidget> m_hintOwner;
    bool m_active = true;
    bool m_alphaBlend = false;
};

} // namespace dravik
