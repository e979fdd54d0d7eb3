#pragma once

#include "skinned_controls/TbsSkinHint.h"

#include "skin/TbsSkinData.h"

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QAction;
class QDialog;
class QMenu;

namespace dravik {

class CaptionBarButton;
class KeyboardShield;
class SkinMenuStyle;

// The skinned frame of a window: draws the caption bar (caption text, system
// menu, minimise, maximise, roll-up and close buttons) and the border from
// the skin, in place of the platform's frame. It fills its frameless form;
// the form's controls go into clientArea().
//
// Closing by the close button, the system menu's "&Close" or Alt+F4 asks the
// form to close (QWidget::close), nothing more. Dragging the caption bar moves
// the form; dragging the border or a corner resizes it (the pointer over them
// shows which way); double-clicking the caption bar maximises and restores.
// Alt+Space opens the system menu under its button, as a click on it does
// (not where that button is hidden).
// Roll-up collapses the form to its caption bar, and the roll-up button then
// shows the skin's roll-down picture; rolling down brings back the size, or
// the maximised state, the form had. While rolled up, no keystroke reaches
// the client area (Alt+F4 and the system menu still work), and the focus
// waits where it was until the form rolls down.
//
// The frame takes the form over when it is built: it makes the form
// frameless (Qt::FramelessWindowHint, so build the frame before the form is
// first shown) and becomes its only child through a zero-margin layout (so
// the form must have no layout of its own). With no platform frame there may
// be no window manager either: moving and resizing ask the window manager
// where there is one and are done here where there is not; maximising and
// rolling up are always done here, Alt+F4 and Alt+Space are shortcuts of
// the form's own, and the form takes the keyboard back when a box over it
// closes. The form can be made no smaller than the frame itself.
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
    // Whether the border resizes the form (it does by default).
    void setResizable(bool resizable);

    // Where the caption bar is, in this widget's coordinates.
    QRect captionBarRect() const;

    QMenu *systemMenu() const { return m_systemMenu; }
    bool isRolledUp() const { return m_rolledUp; }
    // Also while rolled up from the maximised state.
    bool isMaximized() const { return m_maximized; }
    // Collapses the form to its caption bar and border, hiding the client
    // area; a maximised form stays maximised underneath.
    void rollUp();
    // Undoes rollUp(): the form gets back its height where it now is, or
    // its maximised state.
    void rollDown();
    // Makes the form cover its screen's available area; a rolled-up form is
    // rolled down first.
    void maximize();
    void minimize();
    // One step back to the normal state: rolls a rolled-up form down, else
    // puts a maximised form back where it was before.
    void restore();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the left button pressed on the frame (not on its buttons) is
    // doing until it is released.
    struct Gesture {
        enum class Kind {
            None,
            CaptionPressed, // not yet dragged far enough to move the form
            Moving,         // moving the form by hand
            Resizing,       // resizing the form by hand
        };
        Kind kind = Kind::None;
        QPoint pressedAt;    // global
        QRect startGeometry; // the form's, at the press
        Qt::Edges edges;     // being dragged, while resizing
    };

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
    void toggleMaximized();
    void unmaximize();
    // The border's edges under `pos` (this widget's coordinates) that a drag
    // would resize; none while the form cannot be resized.
    Qt::Edges resizableEdgesAt(const QPoint &pos) const;
    void dragCaption(const QPoint &globalPos);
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
    KeyboardShield *m_clientShield;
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
    bool m_resizable = true;
    // Rolled up and maximised are independent: a maximised form rolls up
    // and down again as a maximised one.
    bool m_rolledUp = false;
    bool m_maximized = false;
    QRect m_normalGeometry; // where a maximised form goes back to
    QSize m_unrolledSize;   // what a rolled-up form rolls down to
    Gesture m_gesture;
};

} // namespace dravik
