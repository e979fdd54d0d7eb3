#pragma once

#include "skin/SkinControl.h"
#include "skin/SkinPicture.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QString>

#include <memory>

namespace dravik {

class SkinImageFile;
class SkinSource;

// The caption bar's buttons.
// RollDown is the roll-up button's look while its window is rolled up.
enum class CaptionButton { SysMenu, Minimize, Maximize, Restore, RollUp, RollDown, Close };
// How a button looks: at rest, under the mouse, pressed.
enum class ButtonLook { Normal, Active, Down };

// The window frame of a skin ([FORMINFO]).
struct SkinFormInfo {
    QMargins border{4, 4, 4, 4}; // frame widths around the client area (top excludes the caption)
    int captionHeight = 22;
    SkinPicture frame;           // nine-slice: the whole window outline, caption included
    SkinPicture caption;         // nine-slice: the caption bar of the active window
    SkinPicture inactiveCaption; // nine-slice: the caption bar of an inactive window
    QColor faceColor;            // the window's face
    int buttonSpacing = 2;       // between caption-bar buttons
    int buttonMargin = 4;        // from the caption bar's right and left ends
};

// The loaded skin that every skinned control of a window draws from.
// A skin is the INI text "SKIN.INI" and the pictures it names:
//   [VERSION]      Name (required), Version
//   [PICTURES]     name=file.png, the files stored next to SKIN.INI
//   [FORMINFO]     Border=l,t,r,b, CaptionHeight, Frame, Caption,
//                  InactiveCaption (pictures), FaceColor, ButtonSpacing,
//                  ButtonMargin
//   [SKINOBJECTS]  the caption buttons' pictures (see captionButton())
//   [SKINCONTROLS] kind=section, naming the section that holds each control
//                  kind's keys (see SkinControl)
// A picture is "name,x,y,w,h" or "name,x,y,w,h,left,top,right,bottom" (a piece
// of a [PICTURES] picture with its nine-slice margins).
// Assigning a stored skin loads it, replacing whatever was loaded before, and
// tells the controls through skinChanged(). Empty until a skin is loaded;
// controls then draw with their own fallbacks.
class TbsSkinData : public QObject {
    Q_OBJECT
public:
    explicit TbsSkinData(QObject *owner);

    // Loads the skin of `source` (TbsStoredSkin or TbsCompressedStoredSkin)
    // and emits skinChanged(); throws DravikError when its files are missing
    // or unreadable, a picture reference or a [FORMINFO] value is malformed,
    // or [SKINCONTROLS] names a missing section, keeping the skin loaded
    // before and emitting nothing. Its pictures are decoded when first drawn
    // from (a file that is a picture by its header but damaged further on
    // draws transparent).
    void loadSkin(const SkinSource &source);

    bool isEmpty() const { return m_name.isEmpty(); }
    // [VERSION] Name.
    const QString &skinName() const { return m_name; }

    const SkinFormInfo &formInfo() const { return m_form; }
    // [SKINOBJECTS]: "<Kind>Button", "<Kind>ButtonActive", "<Kind>ButtonDown"
    // (Kind: SysMenu, Minimize, Maximize, Restore, RollUp, RollDown, Close); null when
    // the skin gives none.
    SkinPicture captionButton(CaptionButton button, ButtonLook look) const;
    // The settings of a control kind; a null SkinControl when the skin has
    // none for it.
    SkinControl control(const QString &kind) const;
    // A whole picture of [PICTURES] by name.
    QImage picture(const QString &name) const;

signals:
    void skinChanged();

private:
    QString m_name;
    SkinFormInfo m_form;
    QHash<QString, SkinPicture> m_captionButtons;                    // lower-case key
    QHash<QString, SkinControl> m_controls;                          // lower-case kind
    QHash<QString, std::shared_ptr<const SkinImageFile>> m_pictures; // lower-case name
};

} // namespace dravik
