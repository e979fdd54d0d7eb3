#pragma once

#include "skinned_controls/SkinMessageDialog.h"

#include <QDialog>
#include <QPointer>

class QLabel;

namespace dravik {

class TbsBusinessSkinForm;
class TbsSkinButton;

// The notice shown while a wait on the server lasts (object name
// "bsSkinWaitNotice"): a small skinned window, not modal, with the
// information icon, the text ("messageText") and one button, "Give up".
// The button, and Esc while the notice has the keyboard, ask to give up.
// A window makes it with its other components, before it loads its skin:
// the icon and the text follow the skin's changes, as the frame and the
// button do, the icon and the text once they are on screen (a notice shows
// only when a wait lasts, so what a window loads at its start costs
// nothing here until then).
// It never closes itself (not even on Esc); its owner hides it when the wait
// ends.
class SkinWaitNotice : public QDialog {
    Q_OBJECT
public:
    SkinWaitNotice(QWidget *owner, const MessageLook &look);

    // Shows `text`, centred over the owner when it is on screen, else on the
    // screen, and takes the keyboard.
    void showText(const QString &text);

signals:
    void giveUpRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void centre();
    void applySkin();
    void followSkin();

    QPointer<TbsSkinData> m_skinData;
    QString m_textKind;
    TbsBusinessSkinForm *m_frame;
    QLabel *m_icon;
    QLabel *m_text;
    TbsSkinButton *m_giveUp;
    // The icon and the text show the skin as it is now.
    bool m_skinApplied = false;
};

} // namespace dravik
