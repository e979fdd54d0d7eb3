// Loads both of our skins from inside a shared library; see CMakeLists.txt.

#include "SkinResourceProbe.h"

#include "errors/Errors.h"
#include "skin/TbsCompressedStoredSkin.h"
#include "skin/TbsSkinData.h"
#include "skin/TbsStoredSkin.h"

#include <cstdio>

// Loads Jade from its folder and then Ember from its compressed block into one skin object,
// checking the name after each load; a DravikError is caught here, so it does not cross the C
// boundary.
int loadBothSkins()
{
    try {
        dravik::TbsSkinData skin(nullptr);
        skin.loadSkin(dravik::TbsStoredSkin(QStringLiteral(":/skins/jade"), nullptr));
        if (skin.skinName() != QLatin1String("Jade"))
            return 1;
        skin.loadSkin(dravik::TbsCompressedStoredSkin(QStringLiteral(":/skins/ember.skz"), nullptr));
        return skin.skinName() == QLatin1String("Ember") ? 0 : 1;
    } catch (const dravik::DravikError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
