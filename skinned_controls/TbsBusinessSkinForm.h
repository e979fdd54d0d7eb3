#pragma once

#include "skinned_controls/TbsSkinHint.h"

#include "skin/TbsSkinData.h"

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class QAction;
class QDialog;
class QMenu;

namespace dravik {

class CaptionBarButton;
class SkinMenuStyle;

// The skinned frame of a window: draws the caption bar (caption text, system
// menu, minimise, maximise, roll-up and close buttons) and the border from
// the skin, in place of the platform's frame. It fills its frameless form;
// the form's controls go into clientArea().
//
// Closing by the close button, the system menu's "&Close" or Alt+F4 asks the
// form to close (QWidget::close), nothing more. Dragging the caption bar moves
// the form; double-clicking it maximises and restores; roll-up collapses the
// form to its caption bar and back.
//
// The frame takes the form over when it is built: it makes the form
// frameless (Qt::FramelessWindowHint, so build the frame before the form is
// first shown) and becomes its only child through a zero-margin layout (so
// the form must have no layout of its own). With no platform frame there may
// be no window manager either: maximising, rolling up and moving are done
// here, Alt+F4 is a shortcut of the form's own, and the form takes the
// keyboard back when a box over it closes.
//
// The caption bar sits inside the skin's border, directly above the client
// area. Its text is the form's windowTitle(), "Arial" 14 px bold, in the
// palette's ButtonText colour while the form is active and in its Dark colour
// (the classic button-shadow grey) while it is not.
class TbsBusinessSkinForm : public QWidget {
    Q_OBJECT
public:
    explicit TbsBusinessSkinForm(QDialog *form);

    QWidget *clientArea() const { return m_clientArea; }
    // Sizes the form so that the client area is `size`. While the form is
    // rolled up or maximised, the size applies once it is restored.
    void setClientSize(const QSize &size);

    // The skin it draws from. A skin with other border widths or another
    // caption height resizes the form so that its client size stays.
    void setSkinData(TbsSkinData *skinData);
    // Hints of the caption-bar buttons show through `hint`, which from then
    // on watches the form.
    void setHintComponent(TbsSkinHint *hint);
    // Menu item height of the system menu (20).
    void setMenuItemHeight(int height);
    // Shows or hides one caption-bar button (all show by default; Restore
    // stands for the maximise button). A hidden button's system menu item is
    // disabled, and without the maximise button double-clicking the caption
    // does nothing.
    void setCaptionButtonVisible(CaptionButton button, bool visible);

    // Where the caption bar is, in this widget's coordinates.
    QRect captionBarRect() const;

    QMenu *systemMenu() const { return m_systemMenu; }
    bool isRolledUp() const { return m_rolledUp; }
    bool isMaximized() const { return m_maximized; }
    // Collapses the form to its caption bar and border, hiding the client
    // area; a maximised form is restored first.
    void rollUp();
    // Makes the form cover its screen's available area; a rolled-up form is
    // unrolled first.
    void maximize();
    void minimize();
    // Undoes maximise or roll-up.
    void restore();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CaptionBarButton *addCaptionButton(CaptionButton kind, const char *objectName);
    CaptionBarButton *button(CaptionButton kind) const;
    QAction *addMenuItem(const QString &text, const char *objectName);
    void createSystemMenu();
    void showSystemMenu();
    void takeBackTheKeyboard();
    void applySkin();
    void applyMenuSkin();
    void layOutFrame();
    void updateStateViews();
    void drawCaption(QPainter &painter, const SkinFormInfo &form) const;
    // Frame widths around the client area, the caption bar included.
    QSize frameExtent() const;
    QRect clientRect() const;

    QDialog *m_form;
    QWidget *m_clientArea;
    QMenu *m_systemMenu;
    SkinMenuStyle *m_menuStyle;
    CaptionBarButton *m_sysMenuButton;
    CaptionBarButton *m_minimizeButton;
    CaptionBarButton *m_maximizeButton;
    CaptionBarButton *m_rollUpButton;
    CaptionBarButton *m_closeButton;
    QAction *m_restoreAction = nullptr;
    QAction *m_minimizeAction = nullptr;
    QAction *m_maximizeAction = nullptr;
    QAction *m_rollUpAction = nullptr;
    QAction *m_closeAction = nullptr;
    QPointer<TbsSkinData> m_skinData;
    QPointer<TbsSkinHint> m_hint;
    int m_menuItemHeight = 20;
    // The metrics the form is laid out with, kept so that a skin change can
    // tell the old frame from the new one.
    QMargins m_border;
    int m_captionHeight = 0;
    bool m_rolledUp = false;
    bool m_maximized = false;
    QRect m_restoreGeometry;
    // Where in the form the caption bar was grabbed, while it is dragged.
    std::optional<QPoint> m_dragOffset;
};

} // namespace dravik
