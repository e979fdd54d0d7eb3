#pragma once

#include "skin/SkinPicture.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>

namespace dravik {

// The settings of one control kind of a skin ("button", "panel", ...), read
// from the section that [SKINCONTROLS] names for it. A control asks for the
// keys it draws with and passes its own fallback, so a skin that leaves a key
// out still draws. Keys compare case-insensitively.
//
// Keys by kind (colours as #rrggbb; pictures as
// "picture,x,y,w,h" or "picture,x,y,w,h,left,top,right,bottom" for nine-slice
// margins, where picture is a name from [PICTURES]). A key is a picture key
// when its name ends in "Picture" or is "Glyphs" or "Icons"; the skin data
// cuts those pieces when it loads the skin, value() still gives their text:
//   every kind   FontName, FontHeight (pixels), FontBold (0/1), FontColor, FaceColor
//   button       Picture, ActivePicture (hover), DownPicture, DisabledPicture,
//                ActiveFontColor, DisabledFontColor
//   panel        Picture (raised border and face), LightColor, ShadowColor
//   statuspanel  Picture (framed border and face)
//   grid         FixedColor, FixedFontColor (titles and indicator column),
//                FixedPicture, SelectionColor, SelectionFontColor, LineColor
//   listbox      SelectionColor, SelectionFontColor, Picture
//   stdlabel     (fonts and colours only)
//   menu         SelectionColor, SelectionFontColor, Picture, ItemPicture,
//                SelectedItemPicture
//   hint         Picture
//   scrollbar    UpButtonPicture, DownButtonPicture, LeftButtonPicture,
//                RightButtonPicture (arrow buttons, as big as the bar is
//                thick), TrackPicture, ThumbPicture, and for each of them a
//                "...DownPicture" (e.g. ThumbDownPicture) drawn while pressed
//   navigator    Glyphs: ten large glyphs side by side in button order
//                (First Prior Next Last Insert Delete Edit Post Cancel
//                Refresh), GlyphWidth x GlyphHeight each, and below them the
//                same ten as drawn when disabled; GlyphWidth, GlyphHeight
//   message      Icons: four 32x32 icons side by side (warning, error,
//                information, confirmation)
class SkinControl {
public:
    SkinControl() = default;
    SkinControl(QString kind, QHash<QString, QString> values, QHash<QString, SkinPicture> pictures);

    bool isNull() const { return m_kind.isEmpty(); }
    const QString &kind() const { return m_kind; }

    // The key's text as the skin gives it; empty when absent.
    QString value(const QString &key) const;
    // The key as a whole number, or `fallback` when absent or not a number.
    int integer(const QString &key, int fallback) const;
    // The key as a colour, or `fallback` when absent or not a colour.
    QColor color(const QString &key, const QColor &fallback) const;
    // A picture key; null when the skin gives none.
    SkinPicture picture(const QString &key) const;
    // FontName/FontHeight/FontBold; "Arial" 14 pixels where the skin gives
    // none (a FontHeight that is no positive number counts as none).
    QFont font() const;
    QColor fontColor(const QColor &fallback) const { return color(QStringLiteral("FontColor"), fallback); }

private:
    QString m_kind;
    QHash<QString, QString> m_values;       // lower-case key -> value
    QHash<QString, SkinPicture> m_pictures; // lower-case key -> picture
};

} // namespace dravik
