#pragma once

#include <QFont>
#include <QString>

namespace dravik {

// The font for a face name of the skins and windows ("Arial", "MS Sans
// Serif"), `pixels` high. Their layouts were measured in those faces: a
// column fits its widest value only in a face as wide. Where a free face
// of the same widths exists it is asked for first, ahead of the name itself,
// so that what fits does not depend on what the machine's font set-up makes
// of the name; a machine without it falls back to the named face. The fonts
// of the host and of the rest of the process are left alone.
QFont skinFont(const QString &face, int pixels, bool bold = false);

} // namespace dravik
