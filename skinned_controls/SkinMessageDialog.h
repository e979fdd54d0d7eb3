#pragma once

#include "skinned_controls/ModalResult.h"
#include "skinned_controls/TbsSkinMessage.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

namespace dravik {

class TbsBusinessSkinForm;
class TbsSkinButton;

// The 32x32 icon of a message of `kind`: the skin's, or the platform's when
// the skin has none.
QPixmap messageIcon(const TbsSkinData *skinData, MessageKind kind);

// What a message box draws with: the skin and the control kinds of its
// buttons and of its text.
struct MessageLook {
    TbsSkinData *skinData = nullptr;
    QString buttonKind;
    QString textKind;
};

// The window of one skinned message box (object name
// "bsSkinMessageDialog"): a frameless dialog in a skinned frame whose caption
// bar has only the close button, the kind's 32x32 icon ("messageIcon") at the
// top left, the text ("messageText") to its right and the buttons ("OK",
// "Cancel"), 60 pixels wide and 10 apart, centred along the bottom. Each
// button ends the dialog with its result (mrOk, mrCancel); closing the window
// ends it with QDialog::Rejected. Enter presses the focused button, or the
// default one (OK); Esc presses the cancel button (Cancel, or OK when it is
// alone).
// A screen reader reads the caption, the text and the buttons' captions.
class SkinMessageDialog : public QDialog {
    Q_OBJECT
public:
    SkinMessageDialog(QWidget *parent, const QString &text, MessageKind kind, MessageButtons buttons, const MessageLook &look);

    // Places the dialog at the centre of its screen.
    void centreOnScreen();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TbsSkinButton *addButton(const QString &text, ModalResult result, const MessageLook &look);

    TbsBusinessSkinForm *m_frame;
    TbsSkinButton *m_defaultButton = nullptr;
    TbsSkinButton *m_escapeButton = nullptr;
};

} // namespace dravik
