#include "skin/SkinFont.h"

#include <QLatin1StringView>
#include <QStringList>

namespace dravik {

namespace {

struct SameWidthFace {
    QLatin1StringView named;
    QLatin1StringView free;
};

// Liberation Sans has Arial's widths. MS Sans Serif has no free face of its
// widths; Liberation Sans at the same pixel size is the nearest, and narrower
// than the fallback faces a name finds otherwise (DejaVu Sans).
constexpr SameWidthFace sameWidthFaces[] = {
    {QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans")},
    {QLatin1StringView("MS Sans Serif"), QLatin1StringView("Liberation Sans")},
};

} // namespace

QFont skinFont(const QString &face, int pixels, bool bold)
{
    QStringList families{face};
    for (const SameWidthFace &sameWidth : sameWidthFaces) {
        if (face.compare(sameWidth.named, Qt::CaseInsensitive) == 0)
            families.prepend(sameWidth.free);
    }
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace dravik
