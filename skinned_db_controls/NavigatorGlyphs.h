#pragma once

#include "skinned_db_controls/NavigatorButton.h"

#include "skin/SkinControl.h"

#include <QImage>

namespace dravik {

// A navigator button's glyph, as drawn while enabled and while disabled.
struct NavigatorGlyph {
    QImage enabled;
    QImage disabled;
};

// The glyph of `button`, cut from the "navigator" element's Glyphs picture:
// the skin stores the large set, enabled glyphs above their disabled forms;
// the small set is the large one at half its size. A skin without glyphs
// gets plain drawn shapes of the same meaning.
NavigatorGlyph navigatorGlyph(const SkinControl &navigator, NavigatorButton button, bool large);

} // namespace dravik
