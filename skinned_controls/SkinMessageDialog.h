#pragma once

#include "skinned_controls/ModalResult.h"
#include "skinned_controls/TbsSkinMessage.h"

#include <QDialog>
#include <QString>

class QLabel;

namespace dravik {

class TbsBusinessSkinForm;
class TbsSkinButton;

// What a message box draws with: the skin and the control kinds of its
// buttons and of its text.
struct MessageLook {
    TbsSkinData *skinData = nullptr;
    QString buttonKind;
    QString textKind;
};

// How every skinned box lays out its parts, in pixels.
namespace boxLayout {
constexpr int margin = 10;
constexpr int iconSide = 32;
constexpr int buttonWidth = 60;
constexpr int buttonHeight = 25;
constexpr int buttonGap = 10;
} // namespace boxLayout

// The skinned frame of a box `box`: no caption-bar button but, when
// `closable`, the close button; not resizable, its contents being laid out
// once for the size they need.
TbsBusinessSkinForm *boxFrame(QDialog *box, const MessageLook &look, bool closable);
// The icon of `kind` ("messageIcon", 32x32, the skin's or else the
// platform's) at the top left of `client`.
QLabel *addBoxIcon(QWidget *client, const TbsSkinData *skinData, MessageKind kind);
// Shows the icon of `kind` as the skin now draws it in `icon`.
void showBoxIcon(QLabel *icon, const TbsSkinData *skinData, MessageKind kind);
// The label of a box's text ("messageText"): plain, wrapped, in the font and
// colour of the skin's text kind. It is placed by the caller.
QLabel *addBoxText(QWidget *client, const MessageLook &look);
// Gives a box's `text` the font and colour of the skin's text kind as it now
// stands.
void styleBoxText(QLabel *text, const MessageLook &look);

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
    SkinMessageDialog(QWidget *parent, const QString &text, MessageKind kind, MessageButtons buttons,
                      const MessageLook &look);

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
